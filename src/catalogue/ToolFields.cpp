/*
 * Lists a tool's own fields in the order the editor writes them. Each entry ties a tools_sklad
 * column to its filter control's name, its kind and the FilterState member holding its value.
 * Text-valued fields point at a QString member, memos at a QStringList member, and the two choice
 * entries at neither.
 */
#include "catalogue/ToolFields.h"

namespace
{

using S = FilterState;
using K = FieldKind;

// Several decimal fields sit in cbb list controls, so the kind, not the control's prefix, sets how
// a value is typed and checked.
const ToolField kFields[] = {
    {"D", "edtD", K::Decimal, &S::D},
    {"FL", "edtFL", K::Decimal, &S::FL},
    {"RL", "edtRL", K::Decimal, &S::RL},
    {"L", "edtL", K::Decimal, &S::L},
    {"R1", "edtR1", K::Decimal, &S::R1},
    {"ND", "edtND", K::Decimal, &S::ND},
    {"Dm", "edtDm", K::Decimal, &S::Dm},
    {"PA", "edtPA", K::Decimal, &S::PA},
    {"Rezba", "cbbRezba", K::List, &S::Rezba},
    {"P", "edtP", K::Decimal, &S::P},
    {"Z", "edtZ", K::Integer, &S::Z},
    {"Storona", "cbbStorona", K::List, &S::Storona},
    {"RLN", "cbbRLN", K::List, &S::RLN},
    {"UVPlane", "cbbUVPlane", K::Decimal, &S::UVPlane},
    {"RRH", "cbbRRH", K::Decimal, &S::RRH},
    {"RRW", "cbbRRW", K::Decimal, &S::RRW},
    {"RRD", "cbbRRD", K::Decimal, &S::RRD},
    {"RRL", "cbbRRL", K::Decimal, &S::RRL},
    {"PlnF", "cbbPlnF", K::List, &S::PlnF},
    {"PlnSL", "cbbPlnSL", K::List, &S::PlnSL},
    {"PlnZU", "cbbPlnZU", K::Decimal, &S::PlnZU},
    {"PlnL", "cbbPlnL", K::Decimal, &S::PlnL},
    {"PlnT", "cbbPlnT", K::Decimal, &S::PlnT},
    {"PlnR", "cbbPlnR", K::Decimal, &S::PlnR},
    {"SOJ", "cbbSOJ", K::List, &S::SOJ},
    {"RROt", "edtRROt", K::Decimal, &S::RROt},
    {"RRDo", "edtRRDo", K::Decimal, &S::RRDo},
    {"CDel", "cbbCDel", K::Decimal, &S::CDel}, // a number picked from a list
    {"MexCif", "cbbMexCif", K::List, &S::MexCif},
    {"Alloy", "rbAlloy", K::Choice},
    {"ISO", "chkISO", K::Choice},
    {"Plastin", "mmoPlastin", K::Memo, nullptr, &S::plastin},
    {"Primen", "mmoPrimen", K::Memo, nullptr, &S::primen},
    {"Comment", "mmoComment", K::Memo, nullptr, &S::comment},
    {"Mesto1", "edtMesto1", K::Text, &S::mesto1},
    {"Mesto2", "edtMesto2", K::Text, &S::mesto2},
    {"Mesto3", "edtMesto3", K::Text, &S::mesto3},
};

} // namespace

std::span<const ToolField> ToolFields()
{
    // The span covers the whole static array of 37 entries and stays valid for the program's life.
    return kFields;
}
