#pragma once

#include <QString>

#include <vector>

// The tool types a new database starts with: type index 0 for any type, then
// one type per fast button and fast menu item. ImgIndex equals the position.
struct DefaultToolType {
    QString tip;
    QString fastBtn;
    QString filters;
    QString fieldsInInfo;
    QString fieldsInTable;
};

std::vector<DefaultToolType> DefaultToolTypes();

// The caption a field list gives to a column of tools_sklad.
QString DefaultFieldCaption(const QString& column);
