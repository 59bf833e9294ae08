#include "catalogue/ToolRecord.h"

#include "core/TextCut.h"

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
    r.Article = CutAtCharacter(s.article.trimmed(), 100);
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
    r.Rezba = s.Rezba;
    r.Storona = s.Storona;
    r.RLN = s.RLN;
    r.UVPlane = FloatOrNull(s.UVPlane);
    r.RRH = FloatOrNull(s.RRH);
    r.RRW = FloatOrNull(s.RRW);
    r.RRD = FloatOrNull(s.RRD);
    r.RRL = FloatOrNull(s.RRL);
    r.PlnF = s.PlnF;
    r.PlnSL = s.PlnSL;
    r.PlnZU = FloatOrNull(s.PlnZU);
    r.PlnL = FloatOrNull(s.PlnL);
    r.PlnT = FloatOrNull(s.PlnT);
    r.PlnR = FloatOrNull(s.PlnR);
    r.SOJ = s.SOJ;
    r.RROt = FloatOrNull(s.RROt);
    r.RRDo = FloatOrNull(s.RRDo);
    r.CDel = FloatOrNull(s.CDel);
    r.MexCif = s.MexCif;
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
    r.Plastin = s.plastin.join(QLatin1Char('\n')).trimmed();
    r.Primen = s.primen.join(QLatin1Char('\n')).trimmed();
    r.Comment = s.comment.join(QLatin1Char('\n')).trimmed();
    r.Mesto1 = s.mesto1.trimmed();
    r.Mesto2 = s.mesto2.trimmed();
    r.Mesto3 = s.mesto3.trimmed();
    return r;
}
