/*
 * Checks how an object described by a DataType stores its elements: which ones count as specified,
 * what the unset ones hold, who owns nested objects and which values are refused. The fixture
 * builds one envelope type with an element of each kind used here, plus the item types that may or
 * may not stand in it. Tests create an Object from a type, put values in with set(), and read them
 * back through value() as a variant whose alternative depends on the element's kind. Nested
 * objects are handed over by unique_ptr, so every stored item needs an object of its own.
 */
#include "platform/soap/object.h"
#include "platform/soap/registryerror.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

using soap::DataType;
using soap::Field;
using soap::FieldKind;
using soap::Object;
using soap::ObjectArray;
using soap::RegistryError;
using soap::Value;
using testing::ElementsAre;

class ObjectTest : public testing::Test
{
protected:
    ObjectTest()
    {
        m_item.name = "Item2";
        m_item.fields = {Field::scalar("Nome", FieldKind::String, true)};
        // A copy of Item2 that names Item2 as its base, so it can stand where Item2 is expected.
        // Other has no base type and cannot.
        m_derivedItem = m_item;
        m_derivedItem.name = "Item";
        m_derivedItem.baseType = "Item2";
        m_other.name = "Other";

        m_envelope.name = "Envelope2";
        // The last argument makes an element optional. Codigo is the required one, so it is
        // written even in an untouched envelope. The order here is also the order in which
        // elements are written.
        m_envelope.fields = {Field::scalar("Status", FieldKind::Boolean, true),
                             Field::scalar("Mensagem", FieldKind::String, true),
                             Field::scalar("Codigo", FieldKind::Integer, false),
                             Field::scalar("Valor", FieldKind::Double, true),
                             Field::object("Objeto", "Item2", true),
                             Field::array("Itens", "ArrayOfItem", true)};
    }

    // Makes a new object on each call, because set() and the arrays take ownership of what they
    // are given.
    std::unique_ptr<Object> item(const std::string& name) const
    {
        auto object = std::make_unique<Object>(m_item);
        object->set("Nome", name);
        return object;
    }

    DataType m_item;
    DataType m_derivedItem;
    DataType m_other;
    DataType m_envelope;
};

TEST_F(ObjectTest, WritesRequiredElementsAndOnlyTheOptionalOnesThatWereSet)
{
    Object envelope(m_envelope);
    EXPECT_THAT(envelope.writtenElements(), ElementsAre("Codigo"));
    EXPECT_TRUE(envelope.isSpecified("Codigo"));
    EXPECT_FALSE(envelope.isSpecified("Mensagem"));

    // Set in the order Objeto, Mensagem, Status, yet written in the order of the type's fields.
    // Status gets false, the same value it holds when unset, so the mark and not the value decides
    // whether it is written.
    envelope.set("Objeto", item("a"));
    envelope.set("Mensagem", std::string("ok"));
    envelope.set("Status", false);
    EXPECT_THAT(envelope.writtenElements(), ElementsAre("Status", "Mensagem", "Codigo", "Objeto"))
        << "a set element is written even when it holds the default value";

    // Clearing takes away both the text and the mark, so the element drops out of the written list
    // again.
    envelope.clear("Mensagem");
    EXPECT_FALSE(envelope.isSpecified("Mensagem"));
    EXPECT_EQ(std::get<std::string>(envelope.value("Mensagem")), "");
    EXPECT_THAT(envelope.writtenElements(), ElementsAre("Status", "Codigo", "Objeto"));
}

TEST_F(ObjectTest, UnsetElementsHoldTheirKindsDefault)
{
    const Object envelope(m_envelope);
    EXPECT_EQ(std::get<bool>(envelope.value("Status")), false);
    EXPECT_EQ(std::get<int>(envelope.value("Codigo")), 0);
    EXPECT_EQ(std::get<double>(envelope.value("Valor")), 0.0);
    // An unset object element holds a null pointer and not an empty object, so callers must test
    // it before going into it.
    EXPECT_EQ(std::get<std::unique_ptr<Object>>(envelope.value("Objeto")), nullptr);
    EXPECT_TRUE(std::get<ObjectArray>(envelope.value("Itens")).empty());
}

TEST_F(ObjectTest, OwnsNestedObjectsAndArraysThroughReplaceClearAndMove)
{
    auto envelope = std::make_unique<Object>(m_envelope);
    envelope->set("Objeto", item("first"));
    // Replaces the first object; the name read at the end must come from this one.
    envelope->set("Objeto", item("second"));
    ObjectArray items;
    items.push_back(item("x"));
    items.push_back(std::make_unique<Object>(m_derivedItem));
    // The array holds unique_ptr items and cannot be copied, so it has to be moved in.
    envelope->set("Itens", std::move(items));

    Object moved(std::move(*envelope));
    // Destroys the source before the reads below, so that the moved object must own its items and
    // cannot lean on the old one.
    envelope.reset();
    const auto& nested = std::get<std::unique_ptr<Object>>(moved.value("Objeto"));
    EXPECT_EQ(std::get<std::string>(nested->value("Nome")), "second");
    EXPECT_EQ(std::get<ObjectArray>(moved.value("Itens")).size(), 2u);

    moved.clear("Itens");
    EXPECT_TRUE(std::get<ObjectArray>(moved.value("Itens")).empty());
}

TEST_F(ObjectTest, AcceptsAnElementTypeWhereItsClassIsExpected)
{
    Object envelope(m_envelope);
    envelope.set("Objeto", std::make_unique<Object>(m_derivedItem));
    // The object keeps its own type, Item, and is not turned into the Item2 that the field names.
    EXPECT_EQ(std::get<std::unique_ptr<Object>>(envelope.value("Objeto"))->type().name, "Item");
}

TEST_F(ObjectTest, RefusesValuesThatDoNotFitAndKeepsTheOldOne)
{
    struct Case
    {
        const char* field;
        // A function and not a stored Value, because a Value can hold a unique_ptr and so cannot
        // be copied into the list of cases.
        std::function<Value()> value;
        const char* message;
    };
    // Kinds must match exactly: Value(1) holds an int and is refused for the double Valor, and the
    // text "1" is refused for the integer Codigo.
    const std::vector<Case> cases = {
        {"Mensagem", [] { return Value(true); }, "wrong kind for Envelope2.Mensagem"},
        {"Codigo", [] { return Value(std::string("1")); }, "wrong kind for Envelope2.Codigo"},
        {"Valor", [] { return Value(1); }, "wrong kind for Envelope2.Valor"},
        {"Objeto", [] { return Value(std::unique_ptr<Object>()); }, "No object given"},
        {"Objeto", [this] { return Value(std::make_unique<Object>(m_other)); },
         "type Other cannot stand in Envelope2.Objeto"},
        {"Itens",
         [this] {
             ObjectArray items;
             items.push_back(item("a"));
             // The null comes after a good item, so every item has to be checked and not just the
             // first.
             items.push_back(nullptr);
             return Value(std::move(items));
         },
         "Empty item"},
        {"Missing", [] { return Value(1); }, "no element Missing"},
    };
    for (const Case& c : cases) {
        // Each case starts from a new envelope with one known object in it, so that a refused
        // set() shows up as a change if it leaves anything behind.
        Object envelope(m_envelope);
        envelope.set("Objeto", item("kept"));
        try {
            envelope.set(c.field, c.value());
            // Reached when set() did not throw, which is the failure here.
            ADD_FAILURE() << c.field << " accepted";
        } catch (const RegistryError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(c.message));
        }
        // Codigo is there because it is required, Objeto because it was set above. A refused value
        // must not mark its field as specified.
        EXPECT_THAT(envelope.writtenElements(), ElementsAre("Codigo", "Objeto")) << c.field;
        EXPECT_EQ(
            std::get<std::string>(std::get<std::unique_ptr<Object>>(envelope.value("Objeto"))->value("Nome")),
            "kept");
    }
}

TEST_F(ObjectTest, OnlyClassesHaveInstances)
{
    DataType array;
    array.name = "ArrayOfItem";
    array.kind = soap::TypeKind::Array;
    array.itemType = "Item2";
    // An array type is valid in itself, but its values are held as an ObjectArray and not as an
    // Object.
    EXPECT_THROW(Object{array}, RegistryError);
}

TEST(OptionalElementTest, SettingMarksAndClearingDropsValueAndMark)
{
    soap::OptionalElement<std::string> text;
    EXPECT_FALSE(text.isSpecified());
    // Being specified is kept apart from the value: "" equals the default and still sets the mark.
    text.set("");
    EXPECT_TRUE(text.isSpecified()) << "an empty text is still a specified one";
    text.set("abc");
    text.clear();
    EXPECT_FALSE(text.isSpecified());
    EXPECT_EQ(text.value(), "");
}

} // namespace
