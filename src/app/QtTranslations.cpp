/*
 * Keeps at most one Qt translator installed: each call removes and deletes the previous one, then
 * loads qtbase's Russian file only for language 0.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallQtTranslations(int lang)
{
    static QTranslator* translator = nullptr;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    if (lang != 0)
        return false;
    auto* russian = new QTranslator();
    // qtbase holds the texts of the widgets and dialogs the program uses.
    if (!russian->load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A missing translation file leaves no translator installed, and false means Qt's English
        // texts.
        delete russian;
        return false;
    }
    QCoreApplication::installTranslator(russian);
    translator = russian;
    return true;
}
