#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>

// A control by its object name, as a user finds it by its caption; a name
// the window lacks fails the test and gives null.
template <class T> T* FoundChild(const QObject& parent, const char* name)
{
    T* child = parent.findChild<T*>(QString::fromUtf8(name));
    if (!child)
        ADD_FAILURE() << "no " << T::staticMetaObject.className() << " named " << name;
    return child;
}

// The login dialog's boxes.
struct LoginBoxes {
    explicit LoginBoxes(const QObject& dialog)
        : cbbLogin(FoundChild<QComboBox>(dialog, "cbbLogin")),
          edtPassword(FoundChild<QLineEdit>(dialog, "edtPassword")),
          chkSaveLogPass(FoundChild<QCheckBox>(dialog, "chkSaveLogPass"))
    {
    }
    QComboBox* cbbLogin;
    QLineEdit* edtPassword;
    QCheckBox* chkSaveLogPass;
};
