/*
 * Builds the built-in list of tool types. Each type has a name, a button object name, a
 * comma-separated filter list, and two field lists that pair each column with its caption. Types
 * share their three column lists through Kind records, and several rows of kRows point at the same
 * Kind. DefaultToolTypes walks the rows in order and appends the stock and place columns to every
 * grid list. Captions come from a fixed hash; a column without an entry is captioned with its own
 * name.
 */
#include "data/DefaultToolTypes.h"

#include "data/FieldLists.h"

#include <QHash>
#include <QStringList>

namespace
{

// Built once on first use. Keys are matched exactly and with case, so "tip" would not find "Tip".
const QHash<QString, QString>& captions()
{
    static const QHash<QString, QString> table{
        {"ToolId", "Номер"},
        {"Article", "Артикул"},
        {"Tip", "Тип"},
        {"D", "(D) Диаметр"},
        {"FL", "(FL) Длина режущая"},
        {"RL", "(RL) Длина занижения"},
        {"L", "(L) Длина общая"},
        {"R1", "(R1) Нижний радиус"},
        {"ND", "(ND) Диаметр ножки"},
        {"Dm", "(Dm) Диаметр малый"},
        {"PA", "(PA) Угол при вершине"},
        {"Rezba", "Тип резьбы"},
        {"P", "(P) Шаг"},
        {"Z", "(Z) Зубьев"},
        {"Storona", "Сторона обработки"},
        {"RLN", "Направление"},
        {"UVPlane", "Угол в плане"},
        {"RRH", "(H) Высота"},
        {"RRW", "(W) Ширина"},
        {"RRD", "(D) Диаметр"},
        {"RRL", "(L) Длина"},
        {"PlnF", "Форма пластины"},
        {"PlnSL", "Стружколом"},
        {"PlnZU", "Задний угол"},
        {"PlnL", "Длина кромки"},
        {"PlnT", "Толщина пластины"},
        {"PlnR", "(R) Радиус при вершине"},
        {"SOJ", "СОЖ внутренняя"},
        {"RROt", "Размер от"},
        {"RRDo", "Размер до"},
        {"CDel", "Цена деления"},
        {"MexCif", "Мех./Цифр."},
        {"Alloy", "Сплав"},
        {"ISO", "Материал обработки"},
        {"Plastin", "Пластины"},
        {"Primen", "Применяемость"},
        {"Comment", "Комментарий"},
        {"Mesto1", "Стелаж"},
        {"Mesto2", "Ящик"},
        {"Mesto3", "Секция"},
        {"QRCode", "Код"},
        {"Kolvo", "Кол-во"},
        {"KolvoNew", "Новых"},
        {"KolvoVCehu", "В цеху"},
        {"KolvoVPeretochke", "В переточке"},
        {"KolvoVSpisano", "Списано"},
    };
    return table;
}

// Splits on single spaces and skips empty pieces, so the leading space of the appended columns
// adds no blank column. "Article D", for example, becomes two pairs, each captioned by
// DefaultFieldCaption, and FieldListToText then makes the text.
QString fieldList(const QString& columns)
{
    FieldList items;
    for (const QString& column : columns.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        items.emplace_back(column, DefaultFieldCaption(column));
    return FieldListToText(items);
}

// Parameter sets shared by kinds of tools: filters, information, grid.
struct Kind {
    // Turned into a comma list token by token, with no caption lookup.
    const char* filters;
    // Becomes a captioned field list as it stands.
    const char* info;
    // Becomes a captioned field list after the stock and place columns are appended.
    const char* table;
};

// Shared by two rows in kRows, so a change here reaches both types.
const Kind kEndMill{"D FL RL L R1 ND Z Alloy ISO SOJ Primen Comment Mesto",
                    "Article D FL RL L R1 ND Z Alloy ISO SOJ Primen Comment",
                    "Article D FL RL L R1 ND Z Alloy ISO"};
const Kind kInsertMill{"D L ND Z UVPlane R1 SOJ ISO Plastin Primen Comment Mesto",
                       "Article D L ND Z UVPlane R1 SOJ ISO Plastin Primen Comment",
                       "Article D L ND Z UVPlane Plastin"};
const Kind kChamferMill{"D PA Dm FL L ND Z Alloy ISO SOJ Primen Comment Mesto",
                        "Article D PA Dm FL L ND Z Alloy ISO SOJ Primen Comment",
                        "Article D PA Dm FL L ND Z Alloy"};
const Kind kChamferInsert{"D PA L ND Z SOJ ISO Plastin Primen Comment Mesto",
                          "Article D PA L ND Z SOJ ISO Plastin Primen Comment",
                          "Article D PA L ND Z Plastin"};
const Kind kDiscMill{"D L Dm Z Alloy ISO Primen Comment Mesto", "Article D L Dm Z Alloy ISO Primen Comment",
                     "Article D L Dm Z Alloy"};
const Kind kDiscInsert{"D L Dm Z ISO Plastin Primen Comment Mesto",
                       "Article D L Dm Z ISO Plastin Primen Comment", "Article D L Dm Z Plastin"};
const Kind kThreadMill{"D Rezba P FL L ND Z Alloy ISO SOJ Primen Comment Mesto",
                       "Article D Rezba P FL L ND Z Alloy ISO SOJ Primen Comment",
                       "Article D Rezba P FL L ND Z Alloy"};
const Kind kThreadInsertMill{"D Rezba L ND Z SOJ ISO Plastin Primen Comment Mesto",
                             "Article D Rezba L ND Z SOJ ISO Plastin Primen Comment",
                             "Article D Rezba L ND Z Plastin"};
const Kind kTaperMill{"D Dm PA FL L ND Z Alloy ISO Primen Comment Mesto",
                      "Article D Dm PA FL L ND Z Alloy ISO Primen Comment",
                      "Article D Dm PA FL L ND Z Alloy"};
// Unlike most kinds, its table list ends with SOJ, so that column appears in the grid.
const Kind kDrill{"D FL L ND PA Alloy ISO SOJ Primen Comment Mesto",
                  "Article D FL L ND PA Alloy ISO SOJ Primen Comment", "Article D FL L ND PA Alloy SOJ"};
const Kind kInsertDrill{"D FL L ND SOJ ISO Plastin Primen Comment Mesto",
                        "Article D FL L ND SOJ ISO Plastin Primen Comment", "Article D FL L ND SOJ Plastin"};
const Kind kCentreDrill{"D Dm PA L Alloy ISO Primen Comment Mesto",
                        "Article D Dm PA L Alloy ISO Primen Comment", "Article D Dm PA L Alloy"};
const Kind kCountersink{"D Dm PA L ND Z Alloy ISO Primen Comment Mesto",
                        "Article D Dm PA L ND Z Alloy ISO Primen Comment", "Article D Dm PA L ND Z Alloy"};
const Kind kReamer{"D FL L ND Z Alloy ISO SOJ Primen Comment Mesto",
                   "Article D FL L ND Z Alloy ISO SOJ Primen Comment", "Article D FL L ND Z Alloy"};
const Kind kTap{"D Rezba P RLN FL L ND Alloy ISO SOJ Primen Comment Mesto",
                "Article D Rezba P RLN FL L ND Alloy ISO SOJ Primen Comment",
                "Article D Rezba P RLN FL L Alloy"};
// Its filters hold the token RROtDo while its info and table lists hold RROt and RRDo; filter
// tokens are used verbatim.
const Kind kBoringHead{"RROtDo L ND SOJ Plastin Primen Comment Mesto",
                       "Article RROt RRDo L ND SOJ Plastin Primen Comment", "Article RROt RRDo L ND Plastin"};
const Kind kTurningTool{"RLN UVPlane RRH RRW RRL Storona SOJ Plastin Primen Comment Mesto",
                        "Article RLN UVPlane RRH RRW RRL Storona SOJ Plastin Primen Comment",
                        "Article RLN UVPlane RRH RRW RRL Storona Plastin"};
const Kind kBoringBar{"RLN UVPlane RRD Dm RRL SOJ Plastin Primen Comment Mesto",
                      "Article RLN UVPlane RRD Dm RRL SOJ Plastin Primen Comment",
                      "Article RLN UVPlane RRD Dm RRL SOJ Plastin"};
const Kind kThreadTool{"RLN Storona Rezba RRH RRW RRD RRL SOJ Plastin Primen Comment Mesto",
                       "Article RLN Storona Rezba RRH RRW RRD RRL SOJ Plastin Primen Comment",
                       "Article RLN Storona Rezba RRH RRW RRD RRL Plastin"};
const Kind kGroovingTool{"RLN Storona RRH RRW RRD RRL FL SOJ Plastin Primen Comment Mesto",
                         "Article RLN Storona RRH RRW RRD RRL FL SOJ Plastin Primen Comment",
                         "Article RLN Storona RRH RRW RRL FL Plastin"};
const Kind kBladeHolder{"RLN RRH RRW RRL SOJ Primen Comment Mesto",
                        "Article RLN RRH RRW RRL SOJ Primen Comment", "Article RLN RRH RRW RRL"};
const Kind kPartingBlade{"RLN RRH RRW RRL FL Plastin Primen Comment Mesto",
                         "Article RLN RRH RRW RRL FL Plastin Primen Comment",
                         "Article RLN RRH RRW RRL FL Plastin"};
const Kind kMiniTool{"Storona RLN D Dm FL L ND R1 Alloy ISO Primen Comment Mesto",
                     "Article Storona RLN D Dm FL L ND R1 Alloy ISO Primen Comment",
                     "Article Storona RLN D Dm FL L R1 Alloy"};
const Kind kInsert{"PlnF PlnSL PlnZU PlnL PlnT PlnR ISO Primen Comment Mesto",
                   "Article PlnF PlnSL PlnZU PlnL PlnT PlnR ISO Primen Comment",
                   "Article PlnF PlnSL PlnZU PlnL PlnT PlnR ISO"};
const Kind kThreadInsert{"PlnF Rezba P RLN Storona PlnL PlnT ISO Primen Comment Mesto",
                         "Article PlnF Rezba P RLN Storona PlnL PlnT ISO Primen Comment",
                         "Article PlnF Rezba P RLN Storona PlnL ISO"};
const Kind kGroovingInsert{"RRW PlnR RLN PlnL ISO Primen Comment Mesto",
                           "Article RRW PlnR RLN PlnL ISO Primen Comment", "Article RRW PlnR RLN PlnL ISO"};
// The filter list spells MehCif and the other two spell MexCif; only the table spelling has a
// caption entry.
const Kind kCalliper{"RROtDo CDel MehCif L Comment Mesto", "Article RROt RRDo CDel MexCif L Comment",
                     "Article RROt RRDo CDel MexCif L"};
const Kind kGaugeSet{"RROtDo CDel Comment Mesto", "Article RROt RRDo CDel Comment", "Article RROt RRDo CDel"};
const Kind kPlainGauge{"D Comment Mesto", "Article D Comment", "Article D"};
const Kind kThreadGauge{"D Rezba P Comment Mesto", "Article D Rezba P Comment", "Article D Rezba P"};
const Kind kTemplate{"RROtDo Comment Mesto", "Article RROt RRDo Comment", "Article RROt RRDo"};
// Used only by the first row; its info list starts with Tip, so mixed types can be told apart.
const Kind kAny{"D L Z Alloy ISO Comment Mesto", "Article Tip D L Z Alloy ISO Comment",
                "Article Tip D FL L Z Alloy"};

// One output type: its name and button object name as UTF-8 literals, plus the Kind that supplies
// its columns.
struct Row {
    const char* tip;
    const char* fastBtn;
    const Kind* kind;
};

// The order here is the order of the returned vector. The first row has an empty button name and
// uses kAny. Several rows share one Kind; kCalliper serves nine of them.
const Row kRows[] = {
    {"Все типы", "", &kAny},
    {"Концевая фреза", "btnFreza", &kEndMill},
    {"Концевая фреза с пластинами", "mniFrezaPlastin", &kInsertMill},
    {"Фасочная фреза", "btnFrezaFaska", &kChamferMill},
    {"Фасочная фреза с пластинами", "mniFrezaFaskaPlastin", &kChamferInsert},
    {"Сферическая фреза", "btnFrezaSfera", &kEndMill},
    {"Сферическая фреза с пластинами", "mniFrezaSferaPlastin", &kInsertMill},
    {"Дисковая фреза", "btnFrezaDisk", &kDiscMill},
    {"Дисковая фреза с пластинами", "mniFrezaDiskPlastin", &kDiscInsert},
    {"Резьбовая фреза", "btnFrezaRezba", &kThreadMill},
    {"Резьбовая фреза с пластинами", "mniFrezaRezbaPlastin", &kThreadInsertMill},
    {"Коническая фреза", "btnFrezaKonus", &kTaperMill},
    {"Сверло", "btnSverlo", &kDrill},
    {"Сверло с 1-ой пластиной", "mniSverloPlastin1", &kInsertDrill},
    {"Сверло с 2-мя пластинами", "mniSverloPlastin2", &kInsertDrill},
    {"Центровка", "btnCentrovka", &kCentreDrill},
    {"Зенковка", "btnZenkovka", &kCountersink},
    {"Развертка", "btnRazvertka", &kReamer},
    {"Метчик", "btnMetchik", &kTap},
    {"Расточка", "btnRastochka", &kBoringHead},
    {"Резец проходной", "btnRezecProhodnoi", &kTurningTool},
    {"Резец расточной", "btnRezecRastochnoi", &kBoringBar},
    {"Резец резьбовой", "btnRezecRezba", &kThreadTool},
    {"Резец канавочный", "btnRezecKanavka", &kGroovingTool},
    {"Державка отрезного лезвия", "btnDerLezv", &kBladeHolder},
    {"Отрезное лезвие", "btnOtrezLezvie", &kPartingBlade},
    {"Мини резцы", "btnMiniRezci", &kMiniTool},
    {"Пластины фрез", "btnPlastinFrez", &kInsert},
    {"Пластины резьбовых фрез", "btnPlastinFrezRezba", &kThreadInsert},
    {"Пластины сверл", "btnPlastinSverlo", &kInsert},
    {"Пластины расточки", "btnPlastinRastochka", &kInsert},
    {"Пластины токарных резцов", "btnPlastinTokarn", &kInsert},
    {"Пластины канавочных резцов", "btnPlastinKanavka", &kGroovingInsert},
    {"Пластины резьбовых резцов", "btnPlastinRezba", &kThreadInsert},
    {"Штангенциркуль", "btnShtangencirkul", &kCalliper},
    {"Глубиномер", "btnGlubinomer", &kCalliper},
    {"Микрометр", "btnMikrometr", &kCalliper},
    {"Штангенрейсмус", "btnShtangenreismus", &kCalliper},
    {"Нутромер 2-х точечный", "btnNutromer2t", &kCalliper},
    {"Нутромер 3-х точечный", "btnNutromer3t", &kCalliper},
    {"Кронциркуль", "btnKroncirkul", &kCalliper},
    {"Индикатор стрелочный", "btnIndikator", &kCalliper},
    {"Набор мер", "btnNaborMer", &kGaugeSet},
    {"Пробка гладкая", "btnProbkaGladkaya", &kPlainGauge},
    {"Пробка резьбовая", "btnProbkaRezba", &kThreadGauge},
    {"Кольцо резьбовое", "btnKolcoRezba", &kThreadGauge},
    {"Наборы щупов", "btnNaborShupov", &kGaugeSet},
    {"Угломер", "btnUglomer", &kCalliper},
    {"Шаблон", "btnShablon", &kTemplate},
};

} // namespace

// An unknown column comes back as itself: "Mesto" has no entry, since only Mesto1 to Mesto3 are
// listed, so it is captioned "Mesto".
QString DefaultFieldCaption(const QString& column)
{
    return captions().value(column, column);
}

std::vector<DefaultToolType> DefaultToolTypes()
{
    std::vector<DefaultToolType> types;
    // Starts with a space so it joins the table list cleanly. kPlainGauge's "Article D" becomes
    // seven columns ending in Mesto3.
    const QString place = QStringLiteral(" Kolvo KolvoNew Mesto1 Mesto2 Mesto3");
    for (const Row& row : kRows) {
        // The literals are read as UTF-8. Filters only have their spaces turned into commas: "D
        // Comment Mesto" becomes "D,Comment,Mesto".
        types.push_back({QString::fromUtf8(row.tip), QString::fromUtf8(row.fastBtn),
                         QString::fromUtf8(row.kind->filters).replace(QLatin1Char(' '), QLatin1Char(',')),
                         fieldList(QString::fromUtf8(row.kind->info)),
                         fieldList(QString::fromUtf8(row.kind->table) + place)});
    }
    return types;
}
