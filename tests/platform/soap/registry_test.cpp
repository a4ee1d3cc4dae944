/*
 * Checks that modules can register their interfaces and data types in one registry, that these are
 * found again by name, and that a faulty registration is refused as a whole. Small builders make
 * the descriptions, each test passes them to addModule() on a registry of its own, and queries
 * then show what was stored. Refusals are compared by message through errorOf(). The conflict
 * cases run as a parameterized test that starts from one registered module and expects it to be
 * all that remains.
 */
#include "platform/soap/registry.h"
#include "platform/soap/registryerror.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using soap::DataType;
using soap::Field;
using soap::FieldKind;
using soap::Interface;
using soap::ModuleRegistration;
using soap::Registry;
using soap::RegistryError;
using testing::HasSubstr;

// Leaves the module name unset, as the registry fills it in when the interface is added. Without
// an action prefix the interface has no action rule.
Interface makeInterface(const std::string& name, std::vector<std::string> operations,
                        std::optional<std::string> actionPrefix = std::nullopt)
{
    Interface iface;
    iface.name = name;
    iface.xmlNamespace = "urn:test";
    iface.soapActionPrefix = std::move(actionPrefix);
    // Each operation gets a return element named after it, so "Put" answers in "PutResult", and
    // has no parameters.
    for (const std::string& op : operations)
        iface.operations.push_back(soap::Operation{op, op + "Result", {}, {}});
    return iface;
}

// Leaves the XML name empty and the kind at its default, which the registry accepts as a class;
// array cases change the kind afterwards.
DataType makeClass(const std::string& name, std::vector<Field> fields = {})
{
    DataType type;
    type.name = name;
    type.xmlNamespace = "urn:test";
    type.fields = std::move(fields);
    return type;
}

ModuleRegistration makeModule(const std::string& module, std::vector<Interface> interfaces,
                              std::vector<DataType> types = {})
{
    return ModuleRegistration{module, std::move(interfaces), std::move(types)};
}

// Turns a refusal into its text so that it can be matched by part of the message. Exceptions other
// than RegistryError pass through and fail the test.
std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const RegistryError& error) {
        return error.what();
    }
    // Contains none of the expected parts, so an action that wrongly succeeds fails the match.
    return "no error";
}

TEST(RegistryTest, AnswersQueriesByInterfaceOperationAndType)
{
    Registry registry;
    ASSERT_TRUE(registry.addModule(
        makeModule("Mod", {makeInterface("IFoo", {"Get", "Put"}, "urn:test/IFoo/")},
                   {makeClass("Thing", {Field::scalar("Name", FieldKind::String, true)})})));

    const Interface& iface = registry.interfaceNamed("IFoo");
    // The builder did not set this; the name comes from the module registration.
    EXPECT_EQ(iface.module, "Mod");
    EXPECT_EQ(iface.operations.size(), 2u);
    EXPECT_EQ(registry.operation("IFoo", "Put").returnElement, "PutResult");
    // The action is the prefix followed directly by the operation name, so the prefix has to bring
    // its own final slash.
    EXPECT_EQ(iface.soapAction("Get"), "urn:test/IFoo/Get");

    const DataType& thing = registry.dataType("Mod", "Thing");
    EXPECT_EQ(thing.module, "Mod");
    EXPECT_EQ(thing.xmlName, "Thing") << "an empty XML name means the type's own name";
    EXPECT_TRUE(thing.field("Name").optional);
    EXPECT_EQ(registry.modules(), std::vector<std::string>{"Mod"});
}

TEST(RegistryTest, InterfaceWithoutActionRuleSendsNoAction)
{
    const Interface iface = makeInterface("IFoo", {"Get"});
    EXPECT_EQ(iface.soapAction("Get"), std::nullopt);
    // An unknown operation is an error even when there is no action to send; an empty result means
    // a known operation without an action.
    EXPECT_THAT(errorOf([&] { iface.soapAction("Missing"); }), HasSubstr("Missing"));
}

TEST(RegistryTest, SecondRegistrationOfAModuleChangesNothing)
{
    Registry registry;
    ASSERT_TRUE(registry.addModule(makeModule("Mod", {makeInterface("IFoo", {"Get"})})));
    // The second registration has other contents under the same module name. It is answered with
    // false and not with an error, and neither IBar nor Extra may get in.
    EXPECT_FALSE(
        registry.addModule(makeModule("Mod", {makeInterface("IBar", {"Get"})}, {makeClass("Extra")})));

    EXPECT_EQ(registry.interfaces().size(), 1u);
    EXPECT_EQ(registry.findInterface("IBar"), nullptr);
    EXPECT_TRUE(registry.dataTypes().empty());
}

TEST(RegistryTest, ModulesMayRegisterTypesOfTheSameName)
{
    Registry registry;
    registry.addModule(makeModule("A", {}, {makeClass("Envelope")}));
    // Data types are told apart by module and name together. The field X makes the two Envelope
    // types distinguishable when they are read back.
    registry.addModule(
        makeModule("B", {}, {makeClass("Envelope", {Field::scalar("X", FieldKind::Integer, false)})}));

    EXPECT_EQ(registry.dataTypesNamed("Envelope").size(), 2u);
    EXPECT_TRUE(registry.dataType("A", "Envelope").fields.empty());
    EXPECT_EQ(registry.dataType("B", "Envelope").fields.size(), 1u);
}

TEST(RegistryTest, UnknownNamesAreReportedByName)
{
    Registry registry;
    registry.addModule(makeModule("Mod", {makeInterface("IFoo", {"Get"})}, {makeClass("Thing")}));

    // The find functions answer null for an unknown name, while the lookups below throw an error
    // that contains it.
    EXPECT_EQ(registry.findInterface("INone"), nullptr);
    EXPECT_EQ(registry.findDataType("Other", "Thing"), nullptr);
    EXPECT_THAT(errorOf([&] { registry.interfaceNamed("INone"); }), HasSubstr("INone"));
    EXPECT_THAT(errorOf([&] { registry.operation("IFoo", "Delete"); }), HasSubstr("Delete"));
    EXPECT_THAT(errorOf([&] { registry.dataType("Mod", "Nothing"); }), HasSubstr("Nothing"));
    EXPECT_THAT(errorOf([&] { registry.dataType("Mod", "Thing").field("Size"); }), HasSubstr("Size"));
}

// One faulty registration with the part of the message it must cause. The label becomes the end of
// the test's name.
struct ConflictCase
{
    const char* label;
    ModuleRegistration registration;
    const char* message;
};

class RegistryConflictTest : public testing::TestWithParam<ConflictCase>
{};

// In the first case INew and Thing are good and ITaken is the conflict. Had the registry stored
// entries as it checked them, the interface count would be 2 or a type would remain; checking
// everything first leaves the count at 1.
TEST_P(RegistryConflictTest, IsRefusedWholeAndLeavesTheRegistryAsItWas)
{
    Registry registry;
    // Takes the name ITaken, which the first case then tries to register from another module.
    registry.addModule(makeModule("First", {makeInterface("ITaken", {"Get"})}));

    const std::string error = errorOf([&] { registry.addModule(GetParam().registration); });

    // Also fails when nothing was refused, because errorOf() then returns "no error".
    EXPECT_THAT(error, HasSubstr(GetParam().message));
    EXPECT_EQ(registry.modules(), std::vector<std::string>{"First"});
    EXPECT_EQ(registry.interfaces().size(), 1u);
    EXPECT_TRUE(registry.dataTypes().empty());
}

// An array must name the type of its items; this one is left without.
DataType arrayWithoutItems()
{
    DataType type = makeClass("List");
    type.kind = soap::TypeKind::Array;
    return type;
}

// The reverse mistake: an item type on a type that is still a class.
DataType classWithItems()
{
    DataType type = makeClass("Thing");
    type.itemType = "Other";
    return type;
}

// Every case breaks one rule, so its message shows which check refused it. OperationTwice puts Put
// between the two Gets, so comparing neighbours would not find the repeat. The labels must be
// unique and made of letters, digits or underscores, as GoogleTest requires for names of
// parameterized tests.
INSTANTIATE_TEST_SUITE_P(
    Conflicts, RegistryConflictTest,
    testing::Values(
        ConflictCase{"InterfaceOfAnotherModule",
                     makeModule("Second", {makeInterface("INew", {"Get"}), makeInterface("ITaken", {"Get"})},
                                {makeClass("Thing")}),
                     "ITaken is already registered by First"},
        ConflictCase{"InterfaceTwice",
                     makeModule("Second", {makeInterface("INew", {"Get"}), makeInterface("INew", {"Put"})}),
                     "Interface INew registered twice"},
        ConflictCase{"OperationTwice", makeModule("Second", {makeInterface("INew", {"Get", "Put", "Get"})}),
                     "Operation of INew Get registered twice"},
        ConflictCase{"TypeTwice", makeModule("Second", {}, {makeClass("Thing"), makeClass("Thing")}),
                     "Type Thing registered twice"},
        ConflictCase{"ElementTwice",
                     makeModule("Second", {},
                                {makeClass("Thing", {Field::scalar("A", FieldKind::String, true),
                                                     Field::scalar("A", FieldKind::Integer, true)})}),
                     "Element of Thing A registered twice"},
        ConflictCase{"NoModuleName", makeModule("", {makeInterface("INew", {"Get"})}),
                     "without a module name"},
        ConflictCase{"UnnamedOperation", makeModule("Second", {makeInterface("INew", {""})}),
                     "without a name"},
        ConflictCase{"ArrayWithoutItemType", makeModule("Second", {}, {arrayWithoutItems()}),
                     "only arrays have an item type"},
        ConflictCase{"ClassWithItemType", makeModule("Second", {}, {classWithItems()}),
                     "only arrays have an item type"}),
    [](const testing::TestParamInfo<ConflictCase>& info) { return info.param.label; });

} // namespace
