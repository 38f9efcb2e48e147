/*
 * Exercises the YAML tree as a living structure: finding nodes by path, editing, moving and
 * merging them, converting their values, and telling subscribers what happened. Trees are mostly
 * built from short flow texts and compared by writing them out again, so one comparison covers
 * content and order. For notifications a listener logs what it hears as words, and reading the log
 * empties it, so each check covers only the steps since the previous one.
 */
#include "common/yaml/uKvYaml.h"

#include <gtest/gtest.h>

namespace Kelm::Yaml {
namespace {

std::string FailureOf(const std::function<void()>& AAction)
{
    try {
        AAction();
    } catch (const Exception& error) {
        return error.what();
    }
    return "no failure";
}

// Subscribes and spells out what it hears, with "?" for an empty handle.
class TListener
{
public:
    // The callback captures this, so a listener must stay where it was constructed for as long as
    // it is subscribed.
    TListener(TkvYamlBase& ANode, std::string APath)
        : FSubscription(ANode.AddNotify(std::move(APath), [this](const TkvYamlRec& AValue, auto AAction) {
              // Indexed by the numeric value of the notification, so the order must follow the
              // enumeration; a value added in its middle would mislabel the later words.
              static const char* const Names[] = {"added", "deleted", "changed", "replaced",
                                                  "sub",   "created", "destroy", "moved"};
              FHeard.append(FHeard.empty() ? "" : " ").append(Names[AAction]).append(AValue.Exists() ? "" : "?");
          }))
    {}

    std::string Heard() { return std::exchange(FHeard, {}); }

private:
    // Must stay declared before the subscription. Members are built in this order and the callback
    // already runs while subscribing, with "created", so the text has to exist by then; on
    // destruction the subscription goes first.
    std::string FHeard;
    std::unique_ptr<TkvYamlNotify> FSubscription;
};

TEST(YamlTree, AddressesNodesByPath)
{
    TkvYamlMap map("{x: {y z: 1}, list: [a, b], s: text}");
    // A dot at either end is ignored. Names are case-sensitive, and a well-formed path that leads
    // nowhere gives an empty handle, not an exception.
    for (const auto* path : {"x.y z", ".x.y z", "x.y z."})
        EXPECT_EQ(map.GetByPath(path).TryGet<int>(), 1) << path;
    for (const auto* path : {"missing.deeper", "list[7]", "list[-1]", "X"})
        EXPECT_FALSE(map.GetByPath(path).Exists()) << path;
    EXPECT_EQ(map.GetByPath(".").AsMap(), &map);
    EXPECT_EQ(map.GetByPath("list[1]").Value().Path(), ".list[1]");

    // These fail because the step does not suit the node it is applied to, such as a name on a
    // list or an index on a map. That is an error even though a merely missing node is not.
    const std::pair<const char*, const char*> malformed[] = {
        {"list.1", "Invalid path (index expected): .1"},
        {"[0]", "Invalid path (name expected): [0]"},
        {"s.b", "Invalid path (simple YAML value cannot have children): .b"},
        {"list[z]", "'z' is not a valid integer value"},
    };
    for (const auto& row : malformed)
        EXPECT_EQ(FailureOf([&] { map.GetByPath(row.first); }), row.second);
    // Setting by path changes existing nodes only: a missing one is not created, and a text node
    // does not accept a number.
    EXPECT_THROW(map.SetByPath("new", 1), EkvYamlPathException);
    EXPECT_THROW(map.SetByPath("s", 1), EConvertError);
}

TEST(YamlTree, LookupFindsTheFirstEntryOfANameAfterEveryEdit)
{
    TkvYamlMap map;
    // The false makes Add skip "b", which is missing from the final text. The two entries "a" are
    // both kept, and the lookup finds the first until it is deleted.
    map.Add("a", 1).Add("b", 0, false).Add("a", 2).Add("c", 3);
    EXPECT_EQ(map.GetChild("a").As<int>(), 1);
    EXPECT_TRUE(map.Delete("a"));
    EXPECT_EQ(map.GetChild("a").As<int>(), 2);
    // Renaming through the node itself must reach the map's lookup as well, or "c" would still be
    // found.
    map.GetChild("c").Value().SetName("d");
    EXPECT_FALSE(map.Exists("c"));
    map.SetChild("d", "text");
    EXPECT_EQ(map.ToYamlFlow(), "{a: 2, d: text}");
}

TEST(YamlTree, MergesMovesAndClones)
{
    TkvYamlMap map("{a: 1, b: {x: 1}}");
    // Where both sides hold a map the merge goes deeper and b keeps x; otherwise the new value
    // replaces the old, so a becomes a list.
    map.Merge("{a: [1], b: {y: 2}, c: 3}");
    EXPECT_EQ(map.ToYamlFlow(), "{a: [1], b: {x: 1, y: 2}, c: 3}");

    // The integer 1 is already in the list and is not added again, but the text "1" differs in
    // type and is. The integer then moves into the map, where it gets its former index as its
    // name.
    map.Seq("a").AddUnique(1).AddUnique("1").FirstChild().Value().MoveTo(map.Map("b"));
    EXPECT_EQ(map.ToYamlFlow(), "{a: [1], b: {x: 1, y: 2, '[0]': 1}, c: 3}");
    // Moving a map into its own child would cut both off from the tree in a loop, so it is
    // refused.
    EXPECT_THROW(map.Map("b").MoveTo(map.Map("b").AddMap("inner")), EkvYamlException);
    EXPECT_THROW(map.Seq("b"), EInvalidCast);

    EXPECT_EQ(map.GetByPath("a[0]").Value().Clone()->YamlType(), ytString);
    EXPECT_EQ(map.Clone()->GetByPath("a[0]").YamlType(), ytInteger);
}

TEST(YamlRec, ConvertsOnlyWhatFits)
{
    const TkvYamlMap map("{text: '5', int: 5, wide: 4294967297, one: 1, real: 1.0, none: ~, map: {}}");
    const auto at = [&](const char* AName) { return map.GetChild(AName); };
    EXPECT_EQ(at("text").TryGet<int>(), std::nullopt);
    EXPECT_EQ(at("int").TryGet<std::string>(), std::nullopt);
    // An integer widens to a double, but the reverse is refused below even for 1.0, which has no
    // fraction.
    EXPECT_EQ(at("int").TryGet<double>(), 5.0);
    EXPECT_EQ(at("wide").TryGet<int>(), 1);
    EXPECT_EQ(at("gone").TryGet<bool>(), std::nullopt);
    EXPECT_THROW(at("real").As<std::int64_t>(), EInvalidCast);
    EXPECT_EQ(FailureOf([&] { at("gone").As<std::string>(); }), "YAML value not found");

    // Nulls are equal to each other but have no order, so comparing them with "<" throws. An
    // integer and a floating-point number are unequal, even 1 and 1.0, while ordering them throws.
    EXPECT_TRUE(at("one") < at("int") && at("one") >= at("one") && at("none") == at("none"));
    EXPECT_FALSE(at("one") == at("real"));
    EXPECT_THROW(static_cast<void>(at("one") < at("real")), EInvalidCast);
    EXPECT_THROW(static_cast<void>(at("one") == at("map")), EInvalidCast);
    EXPECT_EQ(FailureOf([&] { static_cast<void>(at("none") < at("none")); }), "Cannot compare null");
}

TEST(YamlRec, KeepsTimesToTheMillisecond)
{
    const TTimePoint time{std::chrono::milliseconds(1'769'846'709'987)};
    TkvYamlMap map;
    // With true the time is written in UTC with a trailing Z. The local form must lead back to the
    // same instant.
    map.Add("local", time).AddDateTime("utc", time, true).Add("other", "soon");
    EXPECT_EQ(map.GetChild("utc").ToString(), "2026-01-31T08:05:09.987Z");
    EXPECT_EQ(map.GetChild("local").AsDateTime(), time);
    EXPECT_EQ(map.GetChild("other").TryGet<TTimePoint>(), std::nullopt);
}

TEST(YamlNotify, SubscriptionFollowsItsPathThroughTheTreesLife)
{
    auto map = std::make_unique<TkvYamlMap>("a: {}");
    TListener listener(*map, "a.b"), twin(*map, "a.b");
    // The path does not exist yet, but the subscription is accepted and reports at once, with an
    // empty handle.
    EXPECT_EQ(listener.Heard(), "created?");
    map->Map("a").Add("b", 1);
    EXPECT_EQ(twin.Heard(), "created? moved");
    // Writes the value that is already there, which must not be reported: the listener hears only
    // "moved" from the Add and "changed" from the 2.
    map->SetByPath("a.b", 1);
    map->Map("a").SetChild("b", 2);
    EXPECT_EQ(listener.Heard(), "moved changed");

    map->Delete("a");
    EXPECT_EQ(listener.Heard(), "moved? moved? sub?");
    // For a moment "a" is a text that cannot have a child "b"; the subscription has to survive
    // this and attach again after the merge. The next line only empties the log.
    map->Add("a", "no map").Delete("a");
    listener.Heard();
    map->Merge("a: {b: 3}");
    EXPECT_EQ(listener.Heard(), "moved");
    // The listeners outlive the tree here, so its destruction must detach them and report
    // "destroy" as the last word.
    map.reset();
    EXPECT_EQ(listener.Heard(), "moved? moved? destroy?");
}

TEST(YamlNotify, AncestorsHearOfChanges)
{
    TkvYamlMap map;
    TListener root(map, "");
    map.Parse("{list: [1, 2]}");
    EXPECT_EQ(root.Heard(), "created changed");
    // Parsing replaces the content but does not count as a modification; the edits below do.
    EXPECT_FALSE(map.Modified());

    std::vector<TkvYamlNotification> actions;
    map.OnChange = [&](TkvYamlMap&, const TkvYamlBase&, auto AAction) { actions.push_back(AAction); };
    TListener item(map, "list[1]");
    auto& list = map.Seq("list");
    // A number over a number changes the node in place, reported as changed, while a text over a
    // number needs another kind of node and is reported as replaced.
    list.SetItem(0, 7);
    list.SetItem(0, "seven");
    list.Delete(1);
    list.Remove(0);
    EXPECT_EQ(item.Heard(), "created deleted moved? sub?");
    EXPECT_EQ(root.Heard(), "sub sub sub");
    EXPECT_EQ(actions, (std::vector{ynValueChanged, ynValueReplaced, ynValueDeleted, ynSubChanged}));
    EXPECT_TRUE(map.Modified());
}

TEST(YamlNotify, CallbackMayEndItsOwnSubscription)
{
    TkvYamlInt node(1);
    TListener other(node, "");
    std::unique_ptr<TkvYamlNotify> once;
    // The first call comes during AddNotify, when once is still empty and the reset does nothing.
    // The call from SetValue then destroys the subscription whose callback is running, and the
    // node must still finish notifying the other listener.
    once = node.AddNotify("", [&once](const TkvYamlRec&, auto) { once.reset(); });
    node.SetValue(2);
    EXPECT_EQ(once, nullptr);
    EXPECT_EQ(other.Heard(), "created changed");
}

} // namespace
} // namespace Kelm::Yaml
