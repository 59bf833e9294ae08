#include "catalogue/ToolRecord.h"

#include "core/StorableText.h"
#include "core/TextCut.h"
#include "data/DbQuery.h"

#include <cmath>

std::optional<double> FloatOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

std::optional<qint64> IntegerOrNull(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    return ok ? value : 0;
}

ToolRecord ToolRecordFrom(const FilterState& s)
{
    ToolRecord r;
    r.Article = CutAtCharacter(StorableText(s.article).trimmed(), 100);
    r.TipId = s.tipId.trimmed().toLongLong();
    r.D = FloatOrNull(s.D);
    r.FL = FloatOrNull(s.FL);
    // The reduced neck is never shorter than the cutting length.
    const std::optional<double> rl = FloatOrNull(s.RL);
    if (r.FL || rl)
        r.RL = std::max(r.FL.value_or(0), rl.value_or(0));
    r.L = FloatOrNull(s.L);
    r.R1 = FloatOrNull(s.R1);
    r.ND = FloatOrNull(s.ND);
    r.Dm = FloatOrNull(s.Dm);
    r.PA = FloatOrNull(s.PA);
    r.P = FloatOrNull(s.P);
    r.Z = IntegerOrNull(s.Z);
    r.Rezba = StorableText(s.Rezba);
    r.Storona = StorableText(s.Storona);
    r.RLN = StorableText(s.RLN);
    r.UVPlane = FloatOrNull(s.UVPlane);
    r.RRH = FloatOrNull(s.RRH);
    r.RRW = FloatOrNull(s.RRW);
    r.RRD = FloatOrNull(s.RRD);
    r.RRL = FloatOrNull(s.RRL);
    r.PlnF = StorableText(s.PlnF);
    r.PlnSL = StorableText(s.PlnSL);
    r.PlnZU = FloatOrNull(s.PlnZU);
    r.PlnL = FloatOrNull(s.PlnL);
    r.PlnT = FloatOrNull(s.PlnT);
    r.PlnR = FloatOrNull(s.PlnR);
    r.SOJ = StorableText(s.SOJ);
    r.RROt = FloatOrNull(s.RROt);
    r.RRDo = FloatOrNull(s.RRDo);
    r.CDel = FloatOrNull(s.CDel);
    r.MexCif = StorableText(s.MexCif);
    switch (s.alloy) {
    case FilterState::Alloy::Hard:
        r.Alloy = QStringLiteral("Hard");
        break;
    case FilterState::Alloy::HSS:
        r.Alloy = QStringLiteral("HSS");
        break;
    case FilterState::Alloy::Ceram:
        r.Alloy = QStringLiteral("Ceram");
        break;
    case FilterState::Alloy::Net:
        break;
    }
    const std::pair<bool, char> letters[] = {{s.isoP, 'P'}, {s.isoM, 'M'}, {s.isoK, 'K'},
                                             {s.isoN, 'N'}, {s.isoS, 'S'}, {s.isoH, 'H'}};
    for (const auto& [checked, letter] : letters)
        if (checked)
            r.ISO += QLatin1Char(letter);
    r.Plastin = StorableText(s.plastin.join(QLatin1Char('\n'))).trimmed();
    r.Primen = StorableText(s.primen.join(QLatin1Char('\n'))).trimmed();
    r.Comment = StorableText(s.comment.join(QLatin1Char('\n'))).trimmed();
    r.Mesto1 = StorableText(s.mesto1).trimmed();
    r.Mesto2 = StorableText(s.mesto2).trimmed();
    r.Mesto3 = StorableText(s.mesto3).trimmed();
    return r;
}

FilterState ToolStateFromRow(const TDbQuery& row)
{
    const auto text = [&row](const char* field) { return row.asString(QLatin1String(field)); };
    FilterState s;
    s.article = text("Article");
    s.tipId = text("TipId");
    QString* const fields[] = {&s.D,      &s.FL,     &s.RL,      &s.L,       &s.R1,   &s.ND,    &s.Dm,
                               &s.PA,     &s.P,      &s.Z,       &s.UVPlane, &s.RRH,  &s.RRW,   &s.RRD,
                               &s.RRL,    &s.PlnZU,  &s.PlnL,    &s.PlnT,    &s.PlnR, &s.RROt,  &s.RRDo,
                               &s.CDel,   &s.Rezba,  &s.Storona, &s.RLN,     &s.PlnF, &s.PlnSL, &s.SOJ,
                               &s.MexCif, &s.mesto1, &s.mesto2,  &s.mesto3};
    const char* const names[] = {"D",    "FL",   "RL",      "L",    "R1",     "ND",     "Dm",     "PA",
                                 "P",    "Z",    "UVPlane", "RRH",  "RRW",    "RRD",    "RRL",    "PlnZU",
                                 "PlnL", "PlnT", "PlnR",    "RROt", "RRDo",   "CDel",   "Rezba",  "Storona",
                                 "RLN",  "PlnF", "PlnSL",   "SOJ",  "MexCif", "Mesto1", "Mesto2", "Mesto3"};
    static_assert(std::size(fields) == std::size(names));
    for (std::size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = text(names[i]);
    const QString alloy = text("Alloy");
    s.alloy = alloy == QLatin1String("Hard")    ? FilterState::Alloy::Hard
              : alloy == QLatin1String("HSS")   ? FilterState::Alloy::HSS
              : alloy == QLatin1String("Ceram") ? FilterState::Alloy::Ceram
                                                : FilterState::Alloy::Net;
    const QString iso = text("ISO");
    const std::pair<bool*, char> letters[] = {{&s.isoP, 'P'}, {&s.isoM, 'M'}, {&s.isoK, 'K'},
                                              {&s.isoN, 'N'}, {&s.isoS, 'S'}, {&s.isoH, 'H'}};
    for (const auto& [box, letter] : letters)
        *box = iso.contains(QLatin1Char(letter), Qt::CaseSensitive);
    s.plastin = text("Plastin").split(QLatin1Char('\n'));
    s.primen = text("Primen").split(QLatin1Char('\n'));
    s.comment = text("Comment").split(QLatin1Char('\n'));
    return s;
}
