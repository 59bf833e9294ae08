#pragma once

#include <QPointer>

#include <functional>
#include <utility>

// A form that is made the first time it is used. Dialogs nobody opens then
// cost nothing at start, while their global keeps its name and reads as a
// pointer: `frmX->exec()`, `if (frmX)` and passing `frmX` on make the form.
// Without a way to make it (before the entry sets one, after teardown) it is
// null.
template <class Form> class LazyForm
{
public:
    using Make = std::function<Form*()>;

    void SetMake(Make make)
    {
        FMake = std::move(make);
        FForm = nullptr;
    }
    // Forgets the form and how to make it; the form itself belongs to its parent.
    void Reset() { SetMake(nullptr); }
    // A form made elsewhere (or none) takes the place of the one to be made,
    // as with a plain pointer.
    LazyForm& operator=(Form* form)
    {
        FMake = nullptr;
        FForm = form;
        return *this;
    }
    // The form if it has been made, without making it.
    Form* IfMade() const { return FForm; }

    Form* get()
    {
        if (!FForm && FMake)
            FForm = FMake();
        return FForm;
    }
    Form* operator->() { return get(); }
    operator Form*() { return get(); }

private:
    Make FMake;
    QPointer<Form> FForm; // null again once its parent has deleted it
};
