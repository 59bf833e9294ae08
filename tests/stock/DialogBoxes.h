/*
 * Collects pointers to the controls of the movement dialogs, each looked up by object name with
 * FoundChild when a struct is built from a dialog. Tests use them to fill fields and press buttons
 * without reaching into the dialog classes. Issued and reground returns share ReturnBoxes and add
 * their own fields. The structs own nothing: the pointers refer to the dialog's controls and must
 * not be used once the dialog is gone.
 */
#pragma once

#include "FoundWidgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

// The movement dialogs' controls the tests drive, found by object name.

struct ReceiptBoxes {
    // All lookups happen once, here, so the struct holds the controls the dialog had when it was
    // built; the list follows the declaration order, in which members are initialised.
    explicit ReceiptBoxes(const QObject& dialog)
        : edtArticle(FoundChild<QLineEdit>(dialog, "edtArticle")),
          cbbLevels(FoundChild<QComboBox>(dialog, "cbbLevels")),
          chkSetValue(FoundChild<QCheckBox>(dialog, "chkSetValue")),
          edtKolvoAdd(FoundChild<QLineEdit>(dialog, "edtKolvoAdd")),
          edtKolvoNewAdd(FoundChild<QLineEdit>(dialog, "edtKolvoNewAdd")),
          edtKolvoVCehuSet(FoundChild<QLineEdit>(dialog, "edtKolvoVCehuSet")),
          edtKolvoVSpisanoSet(FoundChild<QLineEdit>(dialog, "edtKolvoVSpisanoSet")),
          lblKolvoPlus(FoundChild<QLabel>(dialog, "lblKolvoPlus")),
          btnAdd(FoundChild<QPushButton>(dialog, "btnAdd"))
    {
    }
    QLineEdit* edtArticle;
    QComboBox* cbbLevels;
    QCheckBox* chkSetValue;
    QLineEdit* edtKolvoAdd;
    QLineEdit* edtKolvoNewAdd;
    QLineEdit* edtKolvoVCehuSet;
    QLineEdit* edtKolvoVSpisanoSet;
    QLabel* lblKolvoPlus;
    QPushButton* btnAdd;
};

struct IssueBoxes {
    // cbbOperator and cbbOperatorId are two separate combos, each found under its own name.
    explicit IssueBoxes(const QObject& dialog)
        : cbbOperator(FoundChild<QComboBox>(dialog, "cbbOperator")),
          cbbOperatorId(FoundChild<QComboBox>(dialog, "cbbOperatorId")),
          cbbWorkPlace(FoundChild<QComboBox>(dialog, "cbbWorkPlace")),
          cbbPartName(FoundChild<QComboBox>(dialog, "cbbPartName")),
          edtArticle(FoundChild<QLineEdit>(dialog, "edtArticle")),
          edtKolvoVidat(FoundChild<QLineEdit>(dialog, "edtKolvoVidat")),
          edtKolvoNewVidat(FoundChild<QLineEdit>(dialog, "edtKolvoNewVidat")),
          btnVidat(FoundChild<QPushButton>(dialog, "btnVidat"))
    {
    }
    QComboBox* cbbOperator;
    QComboBox* cbbOperatorId;
    QComboBox* cbbWorkPlace;
    QComboBox* cbbPartName;
    QLineEdit* edtArticle;
    QLineEdit* edtKolvoVidat;
    QLineEdit* edtKolvoNewVidat;
    QPushButton* btnVidat;
};

// The return dialogs of issued and of reground tools.
struct ReturnBoxes {
    // Shared by both return dialogs, so each of them must carry all four of these names.
    explicit ReturnBoxes(const QObject& dialog)
        : edtKolvo(FoundChild<QLineEdit>(dialog, "edtKolvo")),
          edtKolvoVernut(FoundChild<QLineEdit>(dialog, "edtKolvoVernut")),
          rbSpisat(FoundChild<QRadioButton>(dialog, "rbSpisat")),
          btnVernut(FoundChild<QPushButton>(dialog, "btnVernut"))
    {
    }
    QLineEdit* edtKolvo;
    QLineEdit* edtKolvoVernut;
    QRadioButton* rbSpisat;
    QPushButton* btnVernut;
};

struct IssuedReturnBoxes : ReturnBoxes {
    // The shared lookups run first, then the controls only the issued-tool return has, including a
    // second destination button besides rbSpisat.
    explicit IssuedReturnBoxes(const QObject& dialog)
        : ReturnBoxes(dialog), edtOperator(FoundChild<QLineEdit>(dialog, "edtOperator")),
          edtKolvoVidano(FoundChild<QLineEdit>(dialog, "edtKolvoVidano")),
          edtKolvoNewVernut(FoundChild<QLineEdit>(dialog, "edtKolvoNewVernut")),
          rbVPeretochku(FoundChild<QRadioButton>(dialog, "rbVPeretochku"))
    {
    }
    QLineEdit* edtOperator;
    QLineEdit* edtKolvoVidano;
    QLineEdit* edtKolvoNewVernut;
    QRadioButton* rbVPeretochku;
};

struct RegroundReturnBoxes : ReturnBoxes {
    // Adds only the reground quantity field to the shared return controls.
    explicit RegroundReturnBoxes(const QObject& dialog)
        : ReturnBoxes(dialog), edtKolvoPeretochka(FoundChild<QLineEdit>(dialog, "edtKolvoPeretochka"))
    {
    }
    QLineEdit* edtKolvoPeretochka;
};

// The tool card inside a movement dialog.
struct ToolCardBoxes {
    // mniToolInfoViewTable is an action rather than a widget, yet it is found by the same
    // FoundChild call with its own type.
    explicit ToolCardBoxes(const QObject& dialog)
        : edtMesto1Info(FoundChild<QLineEdit>(dialog, "edtMesto1Info")),
          mmoToolInfo(FoundChild<QPlainTextEdit>(dialog, "mmoToolInfo")),
          lstToolInfo(FoundChild<QTreeWidget>(dialog, "lstToolInfo")),
          mniToolInfoViewTable(FoundChild<QAction>(dialog, "mniToolInfoViewTable"))
    {
    }
    QLineEdit* edtMesto1Info;
    QPlainTextEdit* mmoToolInfo;
    QTreeWidget* lstToolInfo;
    QAction* mniToolInfoViewTable;
};
