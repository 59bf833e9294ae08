#pragma once

// Qt's own texts (Yes/No of question boxes, the edit fields' context menu)
// in the program's language: Qt's Russian translations for language 0,
// Qt's built-in English otherwise. Returns whether Russian texts are in use.
bool InstallQtTranslations(int lang);
