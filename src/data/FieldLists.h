#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Field lists are "Name=Caption" items separated by commas; an item holding
// a comma is enclosed in double quotes (a quote inside doubled).
using FieldList = std::vector<std::pair<QString, QString>>;

// Every item in order, trimmed; items without "=" are dropped, nothing else.
FieldList ParseFieldList(const QString& text);
QString FieldListToText(const FieldList& items);

// One cleaned list from several in priority order: the first occurrence of
// a name (letter case ignored) wins, items without caption are dropped.
QString MergeFieldLists(const QStringList& lists);

// Filter names: separated by commas, blanks, tabs or line breaks.
QStringList ParseFilterList(const QString& text);

// The movement and purchase columns put ahead of a type's table fields.
QString MovementExtras(int lang);
QString PurchaseExtras(int lang);
