/*
 * Exercises components, signals, collections, published properties and the class registry through
 * a few small classes declared here. Each of these describes itself in StaticClass, and the tests
 * then reach its members by name, as code would that knows no C++ type. The class registry, the
 * active class group and the main thread's queue outlive a single test, so a test that registers
 * classes or switches the group puts that back before the next one runs.
 */
#include "platform/runtime/MainThread.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/ui/core/ClassBuilder.h"
#include "platform/ui/core/Collection.h"
#include "platform/ui/core/Errors.h"
#include "platform/ui/core/Strings.h"

#include <gmock/gmock.h>

namespace Kelm {
namespace {

using testing::ElementsAre;

enum TMood { moCalm, moAngry };

// The parameter has no name because only its type matters, to pick the overload. The names must
// stand in the order of the enumerators: moAngry is 1, and 2 is already out of range.
TTypeInfo TypeInfoOf(TMood)
{
    return TTypeInfo::Ordinals(tkEnumeration, "TMood", {"moCalm", "moAngry"});
}

class TPet : public TComponent
{
public:
    KELM_PUBLISHED
    using TComponent::TComponent;

    TMood Mood = moCalm;
    TPet* Mate = nullptr;
    TStringList Tricks;
};

// The static local gives the class one description at one address, which the registry tests
// compare by pointer.
const TClassInfo& TPet::StaticClass()
{
    // The third argument of Field is the property's default. Add takes the pet as its first
    // parameter without using it; callers pass only the two numbers.
    static const TClassInfo info = TClassBuilder<TPet, TComponent>("TPet")
                                       .Field("Mood", &TPet::Mood, moCalm)
                                       .Field("Mate", &TPet::Mate)
                                       .Part("Tricks", &TPet::Tricks)
                                       .Method("Add", [](TPet&, int left, int right) { return left + right; });
    return info;
}

class TBook : public TCollectionItem
{
public:
    KELM_PUBLISHED
    std::string Title;
};

const TClassInfo& TBook::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TBook, TCollectionItem>("TBook").Field("Title", &TBook::Title);
    return info;
}

class TShelf : public TComponent
{
public:
    KELM_PUBLISHED
    using TComponent::TComponent;

    TCollectionOf<TBook> Books;
};

const TClassInfo& TShelf::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TShelf, TComponent>("TShelf").Part("Books", &TShelf::Books);
    return info;
}

// Its wrapper types give each field a Pascal type name of its own, where plain bool and double
// fields could not be told apart.
class TDiary : public TComponent
{
public:
    KELM_PUBLISHED
    using TComponent::TComponent;

    std::int64_t Pages = 0;
    TByteBool Locked;
    TWordBool Shared;
    TLongBool Signed;
    TDateValue Begun;
    TTimeValue Alarm;
    TDateTimeValue Saved;
};

const TClassInfo& TDiary::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TDiary, TComponent>("TDiary")
                                       .Field("Pages", &TDiary::Pages)
                                       .Field("Locked", &TDiary::Locked)
                                       .Field("Shared", &TDiary::Shared)
                                       .Field("Signed", &TDiary::Signed, TLongBool{true})
                                       .Field("Begun", &TDiary::Begun)
                                       .Field("Alarm", &TDiary::Alarm)
                                       .Field("Saved", &TDiary::Saved);
    return info;
}

// Describes nothing itself, yet must report its own name and offer the properties of TPet.
class TPuppy : public TPet
{};

TEST(Component, AnOwnerFreesItsComponentsYoungestFirstAndReferencesFollow)
{
    std::vector<std::string> freed;
    std::vector<THook> hooks;
    TComponentRef<TPet> reference;
    {
        TComponent owner;
        // The name is captured by copy, since the loop's variable is gone when the signal fires.
        // The hooks live outside the block, so they are still connected while the owner dies.
        for (const std::string name : {"First", "Second", "Third"})
            hooks.push_back(owner.Make<TPet>(name).Freed.Connect([&freed, name] { freed.push_back(name); }));
        reference = dynamic_cast<TPet*>(owner.FindComponent("FIRST"));
        // Freed by hand, it must leave its owner's list, or the owner would free it again. The
        // expected order is thus Second, then Third and First from the owner.
        delete owner.FindComponent("Second");
        EXPECT_NE(reference, nullptr);
    }
    EXPECT_THAT(freed, ElementsAre("Second", "Third", "First"));
    EXPECT_EQ(reference, nullptr);
}

TEST(Component, RefusesBadAndTakenNames)
{
    TComponent owner;
    owner.Make<TPet>("Rex");
    auto& other = owner.Make<TPet>("Bello");
    // "rex" is taken, for names ignore case; "1st" begins with a digit, and "a b" holds a blank.
    for (const auto* name : {"rex", "1st", "a b"})
        EXPECT_THROW(other.SetName(name), EComponentError) << name;
    EXPECT_EQ(other.Name(), "Bello");
}

TEST(Component, CallsQueuedForItDieWithIt)
{
    {
        TComponent component;
        // The second argument ties the call to the component. Once that is gone, Pump finds
        // nothing to run.
        MainThread::Queue([] { FAIL(); }, &component);
    }
    EXPECT_FALSE(MainThread::Pump());
}

TEST(Signal, ListenersMayDisconnectOthersAndFreeTheSignal)
{
    // Held by pointer so that a listener can destroy it in the middle of Emit. The first listener
    // adds 1 and disconnects the second, so 10 is never added; the third adds 100 and frees the
    // signal, so the fourth adds no 1000: 101. The remaining hooks outlive the signal and must
    // cope with that.
    auto signal = std::make_unique<TSignal<int&>>();
    THook second;
    const auto first = signal->Connect([&](int& value) {
        value += 1;
        second.Reset();
    });
    second = signal->Connect([](int& value) { value += 10; });
    const auto third = signal->Connect([&](int& value) {
        value += 100;
        signal.reset();
    });
    const auto fourth = signal->Connect([](int& value) { value += 1000; });
    int value = 0;
    signal->Emit(value);
    EXPECT_EQ(value, 101);
}

TEST(ClassInfo, ReadsAndWritesPropertiesByName)
{
    TPuppy pet;
    TPet mate;
    SetPropValue(pet, "mood", std::int64_t{moAngry});
    SetPropValue(pet, "Mate", &mate);
    // The path runs through the reference, so Mate has to be set first.
    SetPropValue(pet, "Mate.Name", "Luna");
    EXPECT_EQ(pet.Mood, moAngry);
    EXPECT_EQ(GetStrProp(mate, "Name"), "Luna");
    EXPECT_EQ(GetObjectProp(pet, "Tricks"), &pet.Tricks);
    // Add wants two numbers and gets one; the missing one counts as 0, so 7 + 0 = 7.
    EXPECT_EQ(pet.ClassInfo().FindMethod("Add")->Invoke(pet, {std::int64_t{7}}), TValue(std::int64_t{7}));
    EXPECT_EQ(pet.ClassName(), "TPuppy");
    EXPECT_TRUE(pet.InheritsFrom("tpet"));
    EXPECT_FALSE(mate.InheritsFrom("TPuppy"));
}

TEST(ClassInfo, RefusesWhatDoesNotFitAProperty)
{
    TPet pet;
    TComponent stranger;
    // In turn: an ordinal past the last, an enumerator's name instead of its number, two objects
    // of the wrong class, a path through a Mate that is null, and a property that does not exist.
    const std::pair<const char*, TValue> writes[] = {{"Mood", std::int64_t{2}}, {"Mood", "moAngry"},
                                                     {"Mate", &stranger},       {"Tricks", &stranger},
                                                     {"Mate.Name", "X"},        {"Age", true}};
    for (const auto& [path, value] : writes)
        EXPECT_THROW(SetPropValue(pet, path, value), EPropertyError) << path;
}

TEST(ClassInfo, MakesRegisteredClassesByName)
{
    TComponent owner;
    RegisterClass(TPet::StaticClass());
    EXPECT_EQ(FindClass("tpet")->Create(&owner)->ClassName(), "TPet");
    UnregisterClass(TPet::StaticClass());
    EXPECT_EQ(FindClass("TPet"), nullptr);
}

TEST(Published, KeepsPascalTypesApartThatShareTheirStorage)
{
    const struct
    {
        const char* Property;
        TTypeKind Kind;
        const char* TypeName;
        // Each value differs from the field's initial one or its type's limits matter:
        // 5'000'000'000 needs more than 32 bits. In Pascal dates the whole part counts days and
        // the fraction is the time, so 0.75 is 18:00.
        TValue Value;
    } cases[] = {
        {"Pages", tkInt64, "Int64", std::int64_t{5'000'000'000}},
        {"Tag", tkInt64, "Int64", std::int64_t{-1}},
        {"Locked", tkBoolean, "ByteBool", true},
        {"Shared", tkBoolean, "WordBool", true},
        {"Signed", tkBoolean, "LongBool", false},
        {"Begun", tkFloat, "TDate", 46000.0},
        {"Alarm", tkFloat, "TTime", 0.75},
        {"Saved", tkFloat, "TDateTime", 46000.75},
    };
    TDiary diary;
    for (const auto& [name, kind, typeName, value] : cases) {
        const auto* property = diary.ClassInfo().FindProperty(name);
        ASSERT_NE(property, nullptr) << name;
        EXPECT_EQ(property->Type.Kind, kind) << name;
        EXPECT_EQ(property->Type.Name, typeName) << name;
        SetPropValue(diary, name, value);
        EXPECT_EQ(GetPropValue(diary, name), value) << name;
        EXPECT_THROW(SetPropValue(diary, name, std::string("x")), EPropertyError) << name;
    }
    EXPECT_EQ(diary.ClassInfo().FindProperty("Signed")->Default, TValue(true));
    EXPECT_EQ(diary.Saved.Value, 46000.75);
}

TEST(Published, ACollectionIsNamedAfterItsItemsUnlessItsClassHasANameOfItsOwn)
{
    class TRareBooks : public TCollectionOf<TBook>
    {};
    // Without a name of its own, the collection gets its item class's name with an "s": TBook
    // gives TBooks.
    EXPECT_EQ(TShelf().Books.ClassName(), "TBooks");
    EXPECT_EQ(TRareBooks().ClassName(), "TRareBooks");
}

TEST(Published, SizesACollectionByItsCountWhichIsNeverStored)
{
    TShelf shelf;
    shelf.Books.Add().Title = "first";
    int changes = 0;
    // Connected after the first Add, so that one is not counted. Growing from 1 to 3 and shrinking
    // from 3 to 1 must each notify once, however many items come or go: 2 in all.
    const auto hook = shelf.Books.Changed.Connect([&changes] { ++changes; });

    SetPropValue(shelf, "Books.Count", std::int64_t{3});
    EXPECT_EQ(shelf.Books.Count(), 3);
    EXPECT_EQ(shelf.Books[0].Title, "first");
    EXPECT_EQ(shelf.Books[2].Index(), 2);
    SetPropValue(shelf, "Books.Count", std::int64_t{1});
    EXPECT_EQ(GetPropValue(shelf, "Books.Count"), TValue(std::int64_t{1}));
    EXPECT_EQ(shelf.Books[0].Title, "first");
    EXPECT_EQ(changes, 2);
    EXPECT_THROW(SetPropValue(shelf, "Books.Count", std::int64_t{-1}), EListError);

    EXPECT_FALSE(shelf.Books.ClassInfo().FindProperty("Count")->Stored);
    EXPECT_TRUE(TBook::StaticClass().FindProperty("Title")->Stored);
}

// Shares its published name with TFmxKnob; only the unit tells the two apart, and the unit's first
// part decides the class group.
class TVclKnob : public TComponent
{
public:
    KELM_PUBLISHED
    using TComponent::TComponent;
};

class TFmxKnob : public TComponent
{
public:
    KELM_PUBLISHED
    using TComponent::TComponent;
};

const TClassInfo& TVclKnob::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TVclKnob, TComponent>("TKnob").InUnit("Vcl.Knobs");
    return info;
}

const TClassInfo& TFmxKnob::StaticClass()
{
    static const TClassInfo info = TClassBuilder<TFmxKnob, TComponent>("TKnob").InUnit("FMX.Knobs");
    return info;
}

TEST(ClassRegistry, FindsABareNameInTheActiveGroupAndAQualifiedOneInAny)
{
    RegisterClass(TVclKnob::StaticClass());
    RegisterClass(TFmxKnob::StaticClass());
    RegisterClass(TPet::StaticClass());
    // Runs also when the test ends early. Classes or a group left behind would change what later
    // tests find by a bare name.
    const TScopeGuard restore([] {
        ActivateClassGroup(cgVcl);
        UnregisterClass(TVclKnob::StaticClass());
        UnregisterClass(TFmxKnob::StaticClass());
        UnregisterClass(TPet::StaticClass());
    });

    EXPECT_EQ(TVclKnob::StaticClass().QualifiedName(), "Vcl.Knobs.TKnob");
    EXPECT_EQ(FindClass("TKnob"), &TVclKnob::StaticClass());
    EXPECT_EQ(FindClass("fmx.knobs.tknob"), &TFmxKnob::StaticClass());
    // TPet names no unit and belongs to the common group, so it is found whichever group is
    // active.
    EXPECT_EQ(FindClass("TPet"), &TPet::StaticClass());
    ActivateClassGroup(cgFmx);
    EXPECT_EQ(FindClass("TKnob"), &TFmxKnob::StaticClass());
    EXPECT_EQ(FindClass("Vcl.Knobs.TKnob"), &TVclKnob::StaticClass());
    EXPECT_EQ(FindClass("TPet"), &TPet::StaticClass());
    // A qualified name must be complete; the tail of a unit's name does not match.
    EXPECT_EQ(FindClass("Knobs.TKnob"), nullptr);

    // A class of the common group would be ambiguous in both.
    static const TClassInfo common = TClassBuilder<TVclKnob, TComponent>("TKnob");
    EXPECT_THROW(RegisterClass(common), EComponentError);
}

TEST(ClassRegistry, AScopedGroupGivesWayToThePreviousOneHoweverItsScopeIsLeft)
{
    ASSERT_EQ(ActiveClassGroup(), cgVcl);
    {
        const TScopedClassGroup fmx(cgFmx);
        EXPECT_EQ(ActiveClassGroup(), cgFmx);
        // The inner scope is left by an exception. Its destructor must bring back cgFmx, the group
        // active before it, and not simply the default cgVcl.
        EXPECT_THROW(
            [] {
                const TScopedClassGroup vcl(cgVcl);
                throw EComponentError("refused");
            }(),
            EComponentError);
        EXPECT_EQ(ActiveClassGroup(), cgFmx);
    }
    EXPECT_EQ(ActiveClassGroup(), cgVcl);
}

} // namespace
} // namespace Kelm
