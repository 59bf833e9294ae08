/*
 * Fills a fresh store with repeatable sample rows: a fixed list of employees, the requested number
 * of tools spread over the default tool types, and a share of those tools booked as issued. One
 * seeded generator, wrapped in ValueMaker, is passed through every step, so the draws form one
 * continuous sequence. Tool parameters are drawn for each tool and bound as null for any column
 * its type does not list in its info fields. Employees and tools must exist before issues, which
 * compute employee ids from positions in kEmployees and add to tool rows.
 */
#include "data/DemoData.h"

#include "core/Clock.h"
#include "data/DbQuery.h"
#include "data/DefaultToolTypes.h"
#include "data/FieldLists.h"
#include "data/TUser.h"

#include <QStringList>

#include <cmath>
#include <initializer_list>
#include <random>

namespace
{

// One sample employee row; statusId indexes kStatus, so it must stay within 0 to 2, and an empty
// password gets no digest.
struct Employee {
    const char* fio;
    const char* tabNomer;
    const char* position;
    const char* workPlace;
    int statusId;
    const char* login;
    const char* password;
};

// Order matters: insertIssues picks operators only from the first eight rows, all with status 0,
// and turns a row's position into its id; by that count the ninth row is the storekeeper id it
// hardcodes.
const Employee kEmployees[] = {
    {"Иванов Сергей Петрович", "1012", "Фрезеровщик", "Станок DMU 50", 0, "", ""},
    {"Петров Алексей Николаевич", "1023", "Фрезеровщик", "Станок Haas VF-2", 0, "", ""},
    {"Сидоров Михаил Иванович", "1031", "Токарь", "Станок 16К20", 0, "", ""},
    {"Кузнецов Андрей Викторович", "1047", "Токарь", "Станок Okuma LB3000", 0, "", ""},
    {"Смирнова Ольга Владимировна", "1055", "Контролер ОТК", "ОТК", 0, "", ""},
    {"Васильев Дмитрий Олегович", "1068", "Оператор ЧПУ", "Станок Mazak QTN 200", 0, "", ""},
    {"Попов Игорь Александрович", "1072", "Слесарь", "Участок сборки", 0, "", ""},
    {"Новиков Павел Сергеевич", "1084", "Расточник", "Станок 2А622", 0, "", ""},
    {"Морозова Елена Юрьевна", "2001", "Кладовщик", "Инструментальная кладовая", 1, "morozova", "sklad"},
    {"Волков Николай Андреевич", "2002", "Кладовщик", "Инструментальная кладовая", 1, "volkov", "sklad"},
    {"Лебедев Артем Игоревич", "3001", "Технолог", "Техбюро", 2, "lebedev", "tech"},
    {"Козлов Виктор Павлович", "1090", "Шлифовщик", "Участок заточки", 0, "", ""},
};
// Status captions by status id; insertEmployees reads kStatus[statusId].
const char* const kStatus[] = {"Оператор", "Кладовщик", "Технолог"};

// Plausible values of one parameter column.
class ValueMaker
{
public:
    // Holds a reference, so the generator must outlive the maker, and every draw advances the one
    // shared sequence.
    explicit ValueMaker(std::mt19937& random) : m_random(random) {}

    // Uniform pick by index, so a value listed twice is twice as likely; the list must not be
    // empty, since size() - 1 would wrap.
    template <typename T> T pick(std::initializer_list<T> values)
    {
        return values.begin()[std::uniform_int_distribution<size_t>(0, values.size() - 1)(m_random)];
    }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    // True for percent of the 100 equally likely outcomes: chance(30) holds when the draw is 1 to
    // 30, chance(0) never holds and chance(100) always does.
    bool chance(int percent) { return between(1, 100) <= percent; }

private:
    std::mt19937& m_random;
};

// Binds every parameter placeholder of the reused insert, giving a value only to columns the
// tool's type shows and null to the rest, so no earlier tool's value carries over. Sizes derive
// from one diameter d so they fit together.
void bindParameters(TDbQuery& q, const QStringList& columns, ValueMaker& v)
{
    const double d =
        v.pick({1.0, 1.5, 2.0, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0, 12.0, 14.0, 16.0, 20.0, 25.0, 32.0});
    auto has = [&](const char* c) { return columns.contains(QLatin1String(c)); };
    // The value is computed before has() is checked, so these draws happen whether or not the
    // column is shown.
    auto setOrNull = [&](const char* c, std::optional<double> value) {
        q.setFloat(QLatin1String(":p") + QLatin1String(c), has(c) ? value : std::nullopt);
    };
    setOrNull("D", d);
    // Flute length is two to four diameters: d = 10 gives 20, 30 or 40.
    setOrNull("FL", d * v.between(2, 4));
    setOrNull("RL", v.chance(30) ? std::optional<double>(d * 5) : std::nullopt);
    // d = 10 gives 80 plus a step of 0 to 40 in tens, so 80 to 120.
    setOrNull("L", std::round(d * 4 + 40 + v.between(0, 4) * 10));
    setOrNull("R1", v.chance(40) ? std::optional<double>(v.pick({0.2, 0.5, 1.0, 2.0})) : std::nullopt);
    // Shank size is 6 below d = 6, otherwise d rounded up to an even number: d = 25 gives
    // ceil(12.5) * 2 = 26, d = 10 stays 10.
    setOrNull("ND", d < 6 ? 6.0 : std::ceil(d / 2) * 2);
    // Half of d to one decimal: d = 1.5 gives round(7.5) / 10 = 0.8.
    setOrNull("Dm", std::round(d * 0.5 * 10) / 10);
    setOrNull("PA", v.pick({60.0, 90.0, 118.0, 120.0, 140.0}));
    setOrNull("P", v.pick({0.5, 0.7, 0.8, 1.0, 1.25, 1.5, 1.75, 2.0}));
    setOrNull("UVPlane", v.pick({45.0, 60.0, 75.0, 90.0, 93.0, 95.0}));
    setOrNull("RRH", v.pick({12.0, 16.0, 20.0, 25.0, 32.0}));
    setOrNull("RRW", v.pick({12.0, 16.0, 20.0, 25.0, 32.0}));
    setOrNull("RRD", v.pick({10.0, 12.0, 16.0, 20.0, 25.0, 32.0}));
    setOrNull("RRL", v.pick({100.0, 125.0, 150.0, 170.0, 200.0, 250.0}));
    setOrNull("PlnZU", v.pick({0.0, 7.0, 11.0, 15.0}));
    setOrNull("PlnL", v.pick({6.0, 9.0, 11.0, 12.0, 16.0}));
    setOrNull("PlnT", v.pick({2.38, 3.18, 3.97, 4.76}));
    setOrNull("PlnR", v.pick({0.2, 0.4, 0.8, 1.2}));
    const double from = v.pick({0.0, 25.0, 50.0, 75.0, 100.0});
    setOrNull("RROt", from);
    // RRDo adds a positive step to the same start, so the range end always exceeds RROt.
    setOrNull("RRDo", from + v.pick({25.0, 50.0, 150.0, 300.0}));
    setOrNull("CDel", v.pick({0.1, 0.05, 0.01, 0.001}));
    // Z is an integer column; unlike setOrNull, the pick here is drawn only when the type shows Z.
    q.setInteger(QStringLiteral(":pZ"),
                 has("Z") ? std::optional<qint64>(v.pick({1, 2, 3, 4, 5, 6, 8})) : std::nullopt);

    auto text = [&](const char* c, const QString& value) {
        q.setString(QLatin1String(":p") + QLatin1String(c), has(c) ? value : QString());
    };
    text("Rezba", QString::fromUtf8(v.pick({"(M) Метрическая", "(G) Дюймовая", "(Tr) Трапецеидальная"})));
    text("Storona", QString::fromUtf8(v.pick({"Наруж.", "Внутр.", "Торец"})));
    text("RLN", QString::fromUtf8(v.pick({"R", "L", "N"})));
    text("PlnF", QString::fromUtf8(v.pick({"C (Ромб 80)", "D (Ромб 55)", "S (Квадрат)", "T (Треугольник)",
                                           "V (Ромб 35)", "W (Треугольник 80)", "R (Круг)"})));
    text("PlnSL", QString::fromUtf8(v.pick({"", "M", "F", "R"})));
    text("SOJ", QString::fromUtf8(v.pick({"", "Да", "Нет"})));
    text("MexCif", QString::fromUtf8(v.pick({"Мех", "Цифр"})));
    // "Hard" appears twice among five entries, so it comes up in about two draws out of five.
    text("Alloy", QString::fromUtf8(v.pick({"Hard", "Hard", "HSS", "Ceram", ""})));
    text("ISO", QString::fromUtf8(v.pick({"P", "PM", "PMK", "PKN", "N", "MS", "PMKNSH", "H"})));
    text("Plastin", QString::fromUtf8(
                        v.pick({"", "CCMT 09T304", "DCMT 11T308", "APMT 1135", "SEKT 1204", "WNMG 080408"})));
    text("Primen", QString::fromUtf8(v.pick({"", "Чистовая обработка", "Черновая обработка",
                                             "Корпус редуктора", "Вал приводной"})));
    text("Comment",
         QString::fromUtf8(v.pick({"", "", "Проверить состояние", "Поставщик: Сандвик", "После переточки"})));
}

// Prepares one insert and reuses it for every tool. At least two default types are needed, since
// the type count minus one is used as a modulus.
void insertTools(TDbConnection& con, int toolCount, ValueMaker& v)
{
    const std::vector<DefaultToolType> types = DefaultToolTypes();
    static const QString columns = QStringLiteral(
        "Article, TipId, D, FL, RL, L, R1, ND, Dm, PA, Rezba, P, Z, Storona, RLN, UVPlane, RRH, RRW, RRD, "
        "RRL, "
        "PlnF, PlnSL, PlnZU, PlnL, PlnT, PlnR, SOJ, RROt, RRDo, CDel, MexCif, Alloy, ISO, Plastin, Primen, "
        "Comment, Mesto1, Mesto2, Mesto3, QRCode, Kolvo, KolvoNew, KolvoRed, KolvoYellow, KolvoGreen, "
        "DateLastUse, Arhiv");
    // Placeholders come from the column list itself: replacing ", " with ", :p" and prefixing ":p"
    // turns "Article, TipId, D" into ":pArticle, :pTipId, :pD".
    QString values = columns;
    values.replace(QStringLiteral(", "), QStringLiteral(", :p"));
    TDbQuery q(&con);
    q.setSql(QStringLiteral("INSERT INTO tools_sklad (") + columns + QStringLiteral(") VALUES (:p") + values +
             QStringLiteral(")"));
    const QDateTime now = Clock::now();
    std::vector<QStringList> infoColumns; // the parameters each type shows, by type index
    // Parsed once per type rather than per tool; only the field names are kept, the captions are
    // dropped.
    for (const DefaultToolType& type : types) {
        QStringList names;
        for (const auto& item : ParseFieldList(type.fieldsInInfo))
            names << item.first;
        infoColumns.push_back(names);
    }
    for (int i = 1; i <= toolCount; ++i) {
        // Cycles over types 1 and up, never type 0: with five types, tools 1 to 4 get types 1 to 4
        // and tool 5 wraps back to 1.
        const int typeIndex = 1 + (i - 1) % int(types.size() - 1);
        const QStringList& info = infoColumns[size_t(typeIndex)];
        // Tool 42 of type 3 gets KV-03-000042; a count above 999999 widens the number part.
        q.setString(QStringLiteral("pArticle"), QStringLiteral("KV-%1-%2")
                                                    .arg(typeIndex, 2, 10, QLatin1Char('0'))
                                                    .arg(i, 6, 10, QLatin1Char('0')));
        q.setInteger(QStringLiteral("pTipId"), typeIndex);
        bindParameters(q, info, v);
        q.setString(QStringLiteral("pMesto1"), QString::fromLatin1(v.pick({"A", "B", "C", "D", "E"})));
        q.setString(QStringLiteral("pMesto2"), QString::number(v.between(1, 40)));
        q.setString(QStringLiteral("pMesto3"), QString::number(v.between(1, 6)));
        // About 30% of tools get a code; tool 7 gets 46100007.
        q.setString(QStringLiteral("pQRCode"),
                    v.chance(30) ? QStringLiteral("46%1").arg(100000 + i) : QString());
        const int kolvo = v.between(0, 20);
        q.setInteger(QStringLiteral("pKolvo"), kolvo);
        // Drawn up to the total, so KolvoNew never exceeds Kolvo.
        q.setInteger(QStringLiteral("pKolvoNew"), v.between(0, kolvo));
        // A quarter of tools get the thresholds 2, 5 and 10; the rest have all three at 0.
        const bool levels = v.chance(25);
        q.setInteger(QStringLiteral("pKolvoRed"), levels ? 2 : 0);
        q.setInteger(QStringLiteral("pKolvoYellow"), levels ? 5 : 0);
        q.setInteger(QStringLiteral("pKolvoGreen"), levels ? 10 : 0);
        q.setDate(QStringLiteral("pDateLastUse"), now.addDays(-v.between(0, 500)));
        q.setBoolean(QStringLiteral("pArhiv"), false);
        q.execSql();
    }
}

void insertEmployees(TDbConnection& con)
{
    TDbQuery q(&con);
    q.setSql(QStringLiteral(
        "INSERT INTO sotrudniki (UFIO, UTabNomer, UPosition, UWorkPlace, UStatusId, UStatus, "
        "ULogin, UPassword, UPasswordMD5, UDateCreation, UShow, UNotDel) VALUES (:pUFIO, "
        ":pUTabNomer, :pUPosition, :pUWorkPlace, :pUStatusId, :pUStatus, :pULogin, :pUPassword, "
        ":pUPasswordMD5, NOW(), TRUE, FALSE)"));
    for (const Employee& e : kEmployees) {
        const QString password = QString::fromUtf8(e.password);
        q.setString(QStringLiteral("pUFIO"), QString::fromUtf8(e.fio));
        q.setString(QStringLiteral("pUTabNomer"), QString::fromUtf8(e.tabNomer));
        q.setString(QStringLiteral("pUPosition"), QString::fromUtf8(e.position));
        q.setString(QStringLiteral("pUWorkPlace"), QString::fromUtf8(e.workPlace));
        q.setInteger(QStringLiteral("pUStatusId"), e.statusId);
        q.setString(QStringLiteral("pUStatus"), QString::fromUtf8(kStatus[e.statusId]));
        q.setString(QStringLiteral("pULogin"), QString::fromUtf8(e.login));
        q.setString(QStringLiteral("pUPassword"), password);
        // Only rows with a password get a digest; the others bind an empty QString.
        q.setString(QStringLiteral("pUPasswordMD5"),
                    password.isEmpty() ? QString() : PasswordDigest(password));
        q.execSql();
    }
}

// Some tools out in the workshop, booked as the issue dialog books them.
void insertIssues(TDbConnection& con, int toolCount, ValueMaker& v)
{
    TDbQuery tool(&con);
    tool.setSql(QStringLiteral("UPDATE tools_sklad SET KolvoVCehu=KolvoVCehu+:pN WHERE ToolId=:pToolId"));
    TDbQuery issue(&con);
    issue.setSql(
        QStringLiteral("INSERT INTO tools_vidano (ToolId, OperatorId, KladovshikId, WorkPlace, PartName, "
                       "KolvoVidano, DateOper) VALUES (:pToolId, :pOperatorId, 10, :pWorkPlace, "
                       ":pPartName, :pN, :pDateOper)"));
    // One issue per five tools, capped at 2000: 100 tools give 20 and 50000 give 2000. A tool can
    // be drawn more than once, and its KolvoVCehu then adds up.
    const int issues = std::min(toolCount / 5, 2000);
    for (int i = 0; i < issues; ++i) {
        // Drawn from 1 to toolCount, taken to be the tools' ToolId values; an id with no row
        // changes nothing in the update, but the issue row is still inserted.
        const int toolId = v.between(1, toolCount);
        const int n = v.between(1, 3);
        const Employee& operatorRow = kEmployees[v.between(0, 7)];
        tool.setInteger(QStringLiteral("pN"), n);
        tool.setInteger(QStringLiteral("pToolId"), toolId);
        tool.execSql();
        issue.setInteger(QStringLiteral("pToolId"), toolId);
        // The id is the array position plus 2, because the administrator is inserted ahead of the
        // demo employees, so row 0 is taken as id 2; the same count makes the hardcoded
        // storekeeper 10 row 8.
        issue.setInteger(QStringLiteral("pOperatorId"), 2 + int(&operatorRow - kEmployees));
        // The work place text is cut to 32 characters.
        issue.setString(QStringLiteral("pWorkPlace"), QString::fromUtf8(operatorRow.workPlace).left(32));
        issue.setString(QStringLiteral("pPartName"),
                        QString::fromUtf8(v.pick({"Корпус", "Вал", "Фланец", "Крышка", "Шестерня"})));
        issue.setInteger(QStringLiteral("pN"), n);
        // Issue dates fall within the last 60 days, reading Clock::now() for each issue.
        issue.setDate(QStringLiteral("pDateOper"), Clock::now().addDays(-v.between(0, 60)));
        issue.execSql();
    }
}

} // namespace

void InsertDemoData(TDbConnection& con, int toolCount)
{
    // A fixed seed means the same toolCount yields the same data on every run.
    std::mt19937 random(20261212);
    ValueMaker v(random);
    // Employees, then tools, then issues, since issue rows refer to both by computed ids and
    // update tool rows.
    insertEmployees(con);
    insertTools(con, toolCount, v);
    insertIssues(con, toolCount, v);
}
