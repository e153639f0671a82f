/*
 * Checks how an element's effect settings (clsEffectElement) save to a clsCSV row, load from one,
 * compare, copy and hold their parameters, and also covers the parameter and effect-data classes
 * those settings use. The helpers build single parameters, collections keyed by name or left
 * unkeyed the way a template declares them, and readouts of the values and of the saved row. Most
 * tests save into a fresh table, or refill one with fillTable, then load it. They check both the
 * values read and the column where the table's cursor stopped, because element rows are read one
 * after another from that cursor. Binding through colEffectPrm2 or colEffectPrm3 maps a template's
 * parameters onto the element's current values by name.
 */
#include "model/effects/clsEffectData.h"
#include "model/effects/clsEffectElement.h"
#include "model/effects/clsEffectParam.h"
#include "tests/model/elements/ElementCells.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds a loose parameter whose default is empty unless one is given. It is returned shared so
// that tests can check object identity after binding or copying.
std::shared_ptr<clsEffectParam> param(const QString& name, const QString& value,
                                      const QString& defValue = QString()) {
    auto p = std::make_shared<clsEffectParam>();
    p->Name(name);
    p->Value(value);
    p->DefValue(defValue);
    return p;
}

// Adds each parameter under its own name as key, so Item can find it by name, while Item(1),
// Item(2) keep the order given here.
std::shared_ptr<EffectParamCollection>
keyed(std::initializer_list<std::shared_ptr<clsEffectParam>> params) {
    auto c = std::make_shared<EffectParamCollection>();
    for (const auto& p : params)
        c->Add(p, p->Name());
    return c;
}

// A template's parameters: in order, without keys.
std::shared_ptr<EffectParamCollection>
declared(std::initializer_list<std::shared_ptr<clsEffectParam>> params) {
    auto c = std::make_shared<EffectParamCollection>();
    for (const auto& p : params)
        c->Add(p);
    return c;
}

// "name=value" for each parameter, in order; empty for none.
QStringList valuesOf(const clsEffectElement& e) {
    QStringList list;
    // colEffectPrm() is null when the element has no parameters, which includes the case after an
    // empty collection was set, so it is tested before use.
    if (e.colEffectPrm())
        e.colEffectPrm()->ForEach([&list](const std::shared_ptr<clsEffectParam>& p) {
            list << p->Name() + QLatin1Char('=') + p->Value();
        });
    return list;
}

// Saves into a new table so that the row starts at column 0 of row 0. rowCells then drops trailing
// empty cells, such as an empty effect name.
QStringList savedCells(const clsEffectElement& e) {
    clsCSV csv;
    e.Save(csv);
    return rowCells(csv, 0);
}

} // namespace

// A new element has effects off, 20 frames and no collection. Its row is seven setting cells
// followed by an empty name cell at column 7, which rowCells trims. Save leaves the cursor one
// past that name cell.
TEST(clsEffectElement, NewSettingsSaveTheirDefaults) {
    clsEffectElement e;
    EXPECT_FALSE(e.blEffect());
    EXPECT_EQ(e.EffectFrames(), 20);
    EXPECT_FALSE(e.colEffectPrm());
    clsCSV csv;
    e.Save(csv);
    EXPECT_EQ(rowCells(csv, 0), cells("False in False 0 Left False 20"));
    EXPECT_EQ(csv.X(), 8) << "past the empty name cell";
}

// The letter-by-letter flag is gated by ApplyOneEnable: while that is off, the setter is ignored
// and the getter answers false.
TEST(clsEffectElement, LetterByLetterIsGatedByItsEnableFlag) {
    clsEffectElement sprite;
    sprite.blApplyOne(true);
    EXPECT_FALSE(sprite.blApplyOne());

    clsCSV csv;
    // Load stores the third cell as the flag even while it is disabled, and Save writes that
    // stored value back unchanged.
    fillTable(csv, {cells("True in True 0 Left False 20 W")});
    sprite.Load(csv);
    EXPECT_FALSE(sprite.blApplyOne()) << "the stored flag is read, the getter stays gated";
    EXPECT_EQ(savedCells(sprite)[2], QStringLiteral("True"));

    // Enabling afterwards exposes the flag that Load kept, and from then on the setter takes
    // effect.
    sprite.ApplyOneEnable(true);
    EXPECT_TRUE(sprite.blApplyOne());
    sprite.blApplyOne(false);
    EXPECT_FALSE(sprite.blApplyOne());
}

TEST(clsEffectElement, CellTexts) {
    struct Case {
        std::int32_t type;
        std::int32_t order;
        QString typeCell;
        QString orderCell;
        std::int32_t typeRead;
    };
    // Types 0, 1 and 2 write in, out and loop; any other code, such as 5 or -1, writes loop and
    // reads back as 2. Orders 0 to 4 write Left, Right, Center, Edge and Random, while 5 or -1
    // write an empty cell.
    const Case cases[] = {
        {0, 0, "in", "Left", 0},   {1, 1, "out", "Right", 1},    {2, 2, "loop", "Center", 2},
        {5, 3, "loop", "Edge", 2}, {-1, 4, "loop", "Random", 2}, {0, 5, "in", "", 0},
        {1, -1, "out", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.order);
        clsEffectElement e;
        e.EffectType(c.type);
        e.EfIntervalType(c.order);
        clsCSV csv;
        e.Save(csv);
        EXPECT_EQ(csv.GetValue(1, 0), c.typeCell);
        EXPECT_EQ(csv.GetValue(4, 0), c.orderCell);
        // Whatever the texts, Save leaves the cursor at column 8, one past the name cell.
        EXPECT_EQ(csv.X(), 8);

        clsEffectElement back;
        // Starting the reader at order 3 makes it visible when an empty order cell leaves the
        // order alone, as happens in the 5 and -1 cases.
        back.EfIntervalType(3);
        // Save left the cursor at column 8, so it must be rewound before loading.
        csv.SetPosition(0, 0);
        back.Load(csv);
        EXPECT_EQ(back.EffectType(), c.typeRead);
        EXPECT_EQ(back.EfIntervalType(), c.orderCell.isEmpty() ? 3 : c.order)
            << "an unknown order text leaves the order";
    }
}

// Save writes name and value pairs after the name cell only for parameters whose value differs
// from their default. Here speed (3 against 3) is skipped, colour ("" against red) is written with
// an empty value, and size (12 against 10) is written.
TEST(clsEffectElement, OnlyParametersAwayFromTheirDefaultsAreWritten) {
    clsEffectElement e;
    e.blEffect(true);
    e.EffectType(1);
    e.EffectName(QStringLiteral("Fade"));
    e.colEffectPrm(
        keyed({param("speed", "3", "3"), param("colour", "", "red"), param("size", "12", "10")}));
    const QStringList written = savedCells(e);
    // mid(8) skips the seven setting cells and the name cell Fade.
    EXPECT_EQ(written.mid(8), (QStringList{"colour", "", "size", "12"}));

    clsEffectElement back;
    clsCSV csv;
    fillTable(csv, {written});
    // Loading those cells builds a collection of just the two written pairs, and the cursor ends
    // at 8 + 2 pairs × 2 cells = 12.
    back.Load(csv);
    EXPECT_EQ(valuesOf(back), (QStringList{"colour=", "size=12"}));
    EXPECT_EQ(csv.X(), 12);
}

// Rows are read at different file versions. The 0x50500 row has no frames cell, so frames stay at
// 20 and the next cell is read as the name. Parameter pairs after the name run to the end of the
// row.
TEST(clsEffectElement, LoadLayoutsByVersion) {
    struct Case {
        const char* name;
        std::int32_t version;
        QStringList row;
        std::int32_t frames;
        QString effectName;
        QStringList params;
    };
    const Case cases[] = {
        {"0.5.5 has no frames cell",
         0x50500,
         cells("True out False 3 Right True W p 5"),
         20,
         "W",
         {"p=5"}},
        {"0.5.6 has it", 0x50600, cells("True out False 3 Right True 40 W p 5"), 40, "W", {"p=5"}},
        {"empty parameter value continues the list",
         0x60401,
         cells("True loop False 0 Left False 20 N a ~ b 2"),
         20,
         "N",
         {"a=", "b=2"}},
        {"names kept as stored",
         0x60401,
         cells("False in False 0 Left False 20 ..\\x\\*"),
         20,
         "..\\x\\*",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FileVersionScope sets the global ProjectFileVersion for this case and restores the
        // previous value when the case ends.
        FileVersionScope version(c.version);
        clsEffectElement e;
        // A prior old=1 parameter shows that Load replaces the collection; a row without pairs
        // leaves no collection at all.
        e.colEffectPrm(keyed({param("old", "1")}));
        clsCSV csv;
        fillTable(csv, {c.row});
        e.Load(csv);
        // The first cell is the enable flag, so the element is on unless that cell reads False.
        EXPECT_TRUE(e.blEffect() || c.row[0] == QLatin1String("False"));
        EXPECT_EQ(e.EffectFrames(), c.frames);
        EXPECT_EQ(e.EffectName(), c.effectName);
        EXPECT_EQ(valuesOf(e), c.params);
        EXPECT_EQ(e.colEffectPrm() == nullptr, c.params.isEmpty());
        // Load stops one past the row's last cell, so the cursor equals the row length, for
        // example 10 for the 0x50600 row.
        EXPECT_EQ(csv.X(), c.row.size());
    }
}

// With the cursor on an empty table, Load reads nothing: the name set beforehand stays, and the
// cursor does not move.
TEST(clsEffectElement, LoadOfAnEmptyCellReadsNothing) {
    clsEffectElement e;
    e.EffectName(QStringLiteral("keep"));
    clsCSV csv;
    e.Load(csv);
    EXPECT_EQ(e.EffectName(), QStringLiteral("keep"));
    EXPECT_EQ(csv.X(), 0);
}

TEST(clsEffectElement, MalformedCellsRaise) {
    struct Case {
        const char* name;
        QStringList row;
        std::int32_t error;
    };
    // A flag text other than True or False, or a non-numeric interval, raises 13. A frames count
    // beyond 32 bits raises 6, and two parameter names that differ only in case raise 457.
    const Case cases[] = {
        {"flag", cells("yes in False 0 Left False 20 N"), 13},
        {"interval", cells("True in False x Left False 20 N"), 13},
        {"frames", cells("True in False 0 Left False 9999999999 N"), 6},
        {"duplicate name", cells("True in False 0 Left False 20 N a 1 A 2"), 457},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsEffectElement e;
        clsCSV csv;
        fillTable(csv, {c.row});
        EXPECT_EQ(errorOf([&] { e.Load(csv); }), c.error);
    }
}

// Parameters are keyed without regard to case, so Item("SPEED") returns the very object stored
// under Speed.
TEST(clsEffectElement, ParametersAreKeyedWithoutRegardToCase) {
    clsEffectElement e;
    const auto speed = param("Speed", "3");
    e.colEffectPrm(keyed({speed}));
    EXPECT_EQ(e.colEffectPrm()->Item(QStringLiteral("SPEED")), speed) << "the object itself";

    // An unkeyed collection holding both a and A is refused with 457 by both setters.
    const auto duplicates = declared({param("a", "1"), param("A", "2")});
    EXPECT_EQ(errorOf([&] { e.colEffectPrm(duplicates); }), 457);
    EXPECT_EQ(errorOf([&] { e.SetNewColEffectPrm(duplicates); }), 457);
    EXPECT_EQ(valuesOf(e), QStringList{"Speed=3"}) << "a refused collection changes nothing";

    // An empty collection is stored as no collection, and nullptr clears the collection.
    e.colEffectPrm(std::make_shared<EffectParamCollection>());
    EXPECT_FALSE(e.colEffectPrm()) << "no items is none";
    e.colEffectPrm(keyed({speed}));
    e.colEffectPrm(nullptr);
    EXPECT_FALSE(e.colEffectPrm());
}

// Passing the element its own collection, through either setter, must keep both parameters in
// order. The setters therefore cannot empty the current collection before reading from their
// argument.
TEST(clsEffectElement, SettingItsOwnCollectionKeepsTheParameters) {
    clsEffectElement e;
    e.colEffectPrm(keyed({param("a", "1"), param("b", "2")}));
    e.colEffectPrm(e.colEffectPrm());
    EXPECT_EQ(valuesOf(e), (QStringList{"a=1", "b=2"}));
    e.SetNewColEffectPrm(e.colEffectPrm());
    EXPECT_EQ(valuesOf(e), (QStringList{"a=1", "b=2"}));
}

// colEffectPrm2 binds the template's own parameter objects in template order. Into each it writes
// the element's old value of the same name, matched without regard to case. So A=7 lands in a, b
// keeps its value 2, and c, which is absent from the template, is dropped.
TEST(clsEffectElement, BindingATemplateKeepsValuesByName) {
    const auto a = param("a", "1", "1");
    const auto b = param("b", "2", "2");
    const auto templateParams = declared({a, b});

    clsEffectElement e;
    e.colEffectPrm(keyed({param("A", "7"), param("c", "9")}));
    e.colEffectPrm2(templateParams);
    EXPECT_EQ(valuesOf(e), (QStringList{"a=7", "b=2"}));
    // Because the template objects themselves are bound, the template's a now holds 7.
    EXPECT_EQ(e.colEffectPrm()->Item(1), a) << "the template's own objects";
    EXPECT_EQ(a->Value(), QStringLiteral("7"));

    b->Value(QStringLiteral("5")); // written through the dialog
    // The element holds the template's objects, so the later write to b is already its value. A
    // second binding then finds a=7 and b=5 by name.
    e.colEffectPrm2(templateParams);
    EXPECT_EQ(valuesOf(e), (QStringList{"a=7", "b=5"})) << "a second binding keeps them";

    // A first binding takes the template's values as they are.
    clsEffectElement fresh;
    fresh.colEffectPrm2(templateParams);
    // The template still carries a=7 from the first binding, so the fresh element shows that
    // value.
    EXPECT_EQ(valuesOf(fresh), (QStringList{"a=7", "b=5"}));
}

// colEffectPrm3 binds copies instead. Values are matched by name as with colEffectPrm2, but the
// element gets new objects and the template's a keeps its value 1.
TEST(clsEffectElement, BindingWithCopiesLeavesTheTemplateAlone) {
    auto a = param("a", "1", "1");
    a->Name2(QStringLiteral("Alpha"));
    a->ParamType(clsEffectParam::Number);
    a->ParamElement(QStringLiteral("0,10"));
    const auto templateParams = declared({a, param("b", "2", "2")});

    clsEffectElement e;
    e.colEffectPrm(keyed({param("A", "7"), param("c", "9")}));
    e.colEffectPrm3(templateParams);
    EXPECT_EQ(valuesOf(e), (QStringList{"a=7", "b=2"}));
    EXPECT_NE(e.colEffectPrm()->Item(1), a);
    EXPECT_EQ(a->Value(), QStringLiteral("1"));
    // The bound copy carries the template's display name, type, element list and default along
    // with its value.
    const auto bound = e.colEffectPrm()->Item(1);
    EXPECT_EQ(bound->Name2(), QStringLiteral("Alpha"));
    EXPECT_EQ(bound->ParamType(), clsEffectParam::Number);
    EXPECT_EQ(bound->ParamElement(), QStringLiteral("0,10"));
    EXPECT_EQ(bound->DefValue(), QStringLiteral("1"));
}

// A template holding both a and A, whose names are equal without regard to case, binds only the
// first. This holds whether the element had no collection or one holding another parameter.
TEST(clsEffectElement, BindingPassesOverASecondParameterOfOneName) {
    const auto templateParams = declared({param("a", "1", "1"), param("A", "2", "2")});
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first binding" : "later binding");
        clsEffectElement e;
        if (!first)
            e.colEffectPrm(keyed({param("x", "0")}));
        e.colEffectPrm3(templateParams);
        EXPECT_EQ(valuesOf(e), QStringList{"a=1"});
    }
    // Binding an empty template leaves the element with no collection.
    clsEffectElement none;
    none.colEffectPrm3(declared({}));
    EXPECT_FALSE(none.colEffectPrm());
}

// Copy yields an equal element with its own parameter objects, so changing a value in the copy
// leaves the source unchanged.
TEST(clsEffectElement, CompareAndCopy) {
    clsEffectElement base;
    base.ApplyOneEnable(true);
    base.blEffect(true);
    base.EffectType(2);
    base.blApplyOne(true);
    base.EffectName(QStringLiteral("Wave"));
    base.EffectInterval(4);
    base.EfIntervalType(3);
    base.blAllStop(true);
    base.EffectFrames(30);
    base.colEffectPrm(keyed({param("a", "1"), param("b", "2")}));

    const auto copy = base.Copy();
    EXPECT_TRUE(base.Compare(*copy));
    EXPECT_EQ(copy->EffectFrames(), 30);
    // The copy's letter flag reads true, so Copy carries the enable flag as well as the gated
    // flag.
    EXPECT_TRUE(copy->blApplyOne());
    EXPECT_NE(copy->colEffectPrm()->Item(1), base.colEffectPrm()->Item(1)) << "own copies";
    copy->colEffectPrm()->Item(1)->Value(QStringLiteral("changed"));
    EXPECT_EQ(base.colEffectPrm()->Item(1)->Value(), QStringLiteral("1"));

    using Change = std::function<void(clsEffectElement&)>;
    struct Case {
        const char* name;
        Change change;
        bool equal;
    };
    // Of the fields changed here, only EffectFrames is left out of Compare. The name is compared
    // with case (Wave against wave), parameters are compared in order, and values are compared
    // exactly, so a trailing space makes a difference. Turning ApplyOneEnable off changes the
    // gated getter, and with it the comparison.
    const Case cases[] = {
        {"EffectFrames", [](auto& e) { e.EffectFrames(1); }, true},
        {"blEffect", [](auto& e) { e.blEffect(false); }, false},
        {"EffectType", [](auto& e) { e.EffectType(1); }, false},
        {"blAllStop", [](auto& e) { e.blAllStop(false); }, false},
        {"gated letter flag", [](auto& e) { e.ApplyOneEnable(false); }, false},
        {"name case", [](auto& e) { e.EffectName(QStringLiteral("wave")); }, false},
        {"interval", [](auto& e) { e.EffectInterval(5); }, false},
        {"order", [](auto& e) { e.EfIntervalType(0); }, false},
        {"parameter order",
         [](auto& e) {
             // The same two parameters in reverse order.
             e.colEffectPrm(keyed({param("b", "2"), param("a", "1")}));
         },
         false},
        {"parameter value case",
         [](auto& e) { e.colEffectPrm()->Item(2)->Value(QStringLiteral("2 ")); }, false},
        {"no parameters", [](auto& e) { e.colEffectPrm(nullptr); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto other = base.Copy();
        c.change(*other);
        EXPECT_EQ(base.Compare(*other), c.equal);
    }

    // The letter flag arrives only where the copied enable flag allows it.
    clsEffectElement sprite;
    sprite.blApplyOne(true);
    clsEffectElement target;
    target.ApplyOneEnable(true);
    target.blApplyOne(true);
    // sprite has ApplyOneEnable off, so CopyTo turns the target's enable flag off too. The copied
    // letter flag false goes through the gated setter, which then ignores it.
    sprite.CopyTo(target);
    EXPECT_FALSE(target.ApplyOneEnable());
    // Re-enabling shows that the target's own true flag survived the copy.
    target.ApplyOneEnable(true);
    EXPECT_TRUE(target.blApplyOne()) << "the gated setter ignored the copy";
}

// ReflashParam removes each parameter whose value equals its name exactly. So a=a and b=b go, c=1
// stays, and d=D stays because the case differs. Removing every parameter leaves no collection.
TEST(clsEffectElement, ReflashParamRemovesSelfNamedParameters) {
    clsEffectElement e;
    e.colEffectPrm(keyed({param("a", "a"), param("b", "b"), param("c", "1"), param("d", "D")}));
    e.ReflashParam();
    EXPECT_EQ(valuesOf(e), (QStringList{"c=1", "d=D"}));
    e.colEffectPrm(keyed({param("a", "a")}));
    e.ReflashParam();
    EXPECT_FALSE(e.colEffectPrm());
}

// Name2 falls back to Name when it is unset or cleared. ParamElement drops carriage returns and
// line feeds, so 1,\r\n2,\n3\r reads as 1,2,3. Compare looks only at Name and Value, with case.
TEST(clsEffectParam, DisplayNameChoicesCopyAndCompare) {
    clsEffectParam p;
    p.Name(QStringLiteral("speed"));
    EXPECT_EQ(p.Name2(), QStringLiteral("speed"));
    p.ParamElement(QStringLiteral("1,\r\n2,\n3\r"));
    EXPECT_EQ(p.ParamElement(), QStringLiteral("1,2,3"));
    p.Value(QStringLiteral("2"));
    p.Comment(QStringLiteral("c"));

    const auto copy = p.Copy();
    copy->Name2(QString());
    EXPECT_EQ(copy->Name2(), QStringLiteral("speed"));
    EXPECT_EQ(copy->ParamElement(), p.ParamElement());
    EXPECT_TRUE(p.Compare(*copy));
    copy->Comment(QStringLiteral("other"));
    EXPECT_TRUE(p.Compare(*copy)) << "only Name and Value count";
    copy->Name(QStringLiteral("Speed"));
    EXPECT_FALSE(p.Compare(*copy));
}

// clsEffectData always holds both collections. Setting colPrm empties the collection it replaces,
// PrmInit sets each value back to its default (7 becomes 2), and nullptr installs a new empty
// collection.
TEST(clsEffectData, CollectionsAlwaysExistAndPrmInitRestoresDefaults) {
    clsEffectData d;
    ASSERT_TRUE(d.colLayer());
    ASSERT_TRUE(d.colPrm());
    const auto old = d.colPrm();
    old->Add(param("a", "5", "1"));
    const auto replacement = declared({param("b", "7", "2")});
    d.colPrm(replacement);
    EXPECT_EQ(old->Count(), 0) << "the replaced collection is emptied";
    d.PrmInit();
    EXPECT_EQ(d.colPrm()->Item(1)->Value(), QStringLiteral("2"));
    d.colPrm(nullptr);
    ASSERT_TRUE(d.colPrm());
    EXPECT_EQ(d.colPrm()->Count(), 0);
}
