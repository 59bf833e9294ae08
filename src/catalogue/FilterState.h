#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The catalogue pages, in the order of their tabs.
enum class CatalogPage { Sklad, Vidano, Peretochka, Spisano, Zakupka };

// Everything the catalogue query reads from the filter panel, read once from
// the controls; the query builder is a pure function of it.
struct FilterState {
    CatalogPage page = CatalogPage::Sklad;

    QString article;      // the article box's text as it stands
    int articleSplit = 1; // 1 ",", 2 "/", 3 "//"
    QString tipId;        // TipId of the chosen type; empty for type index 0 (any type)

    bool kolvoBolshe0 = false; // stock page: "Кол-во > 0"
    bool arhiv = false;        // stock page: "Архив"

    QString
        operatorId; // movement pages: id of the chosen employee; empty when the first (empty) entry is chosen
    QString kladovshikId; // likewise for the storekeeper
    QDate dateOt;         // movement pages: invalid when the picker is empty
    QDate dateDo;
    QDate today; // the end of the date range when dateDo is empty

    bool editMode = false; // the tool add/edit bar is visible

    // Texts of the numeric edits and editable combos, as they stand.
    QString D, FL, RL, L, R1, ND, Dm, PA, P, Z;
    QString UVPlane, RRH, RRW, RRD, RRL;
    QString PlnZU, PlnL, PlnT, PlnR;
    QString RROt, RRDo, CDel;

    // Entries of the list-only combos; empty when the first (empty) entry is chosen.
    QString Rezba, Storona, RLN, PlnF, PlnSL, SOJ, MexCif;

    enum class Alloy { Net, Hard, HSS, Ceram };
    Alloy alloy = Alloy::Net;

    bool isoP = false, isoM = false, isoK = false, isoN = false, isoS = false, isoH = false;

    // Memo lines as they stand (blank lines included) and their "ИЛИ" boxes.
    QStringList plastin, primen, comment;
    bool plastinOr = true, primenOr = true, commentOr = true;

    QString mesto1, mesto2, mesto3;

    bool operator==(const FilterState&) const = default;
};
