#include "vcl/FormReader.h"

#include "vcl/FormClasses.h"
#include "vcl/Platform.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>
#include <utility>

namespace vcl {

using namespace reader;

namespace {

std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

Exception FormDefinitionError(const std::string& className, const std::string& object,
                              const std::string& property, const std::string& problem) {
    std::string where = "Form definition " + UpperCase(className);
    if (!object.empty())
        where += ", object " + object;
    if (!property.empty())
        where += ", property " + property;
    return Exception(UnicodeString::FromUtf8(where + ": " + problem));
}

namespace {

void CheckKeys(const Json::object_t& object, std::initializer_list<const char*> allowed,
               const Place& place) {
    for (const auto& entry : object) {
        if (std::none_of(allowed.begin(), allowed.end(),
                         [&entry](const char* key) { return entry.first == key; }))
            place.Fail("unknown key " + entry.first);
    }
}

std::string RequiredString(const Json::object_t& object, const char* key, const Place& place) {
    const auto found = object.find(key);
    if (found == object.end() || !found->second.is_string() ||
        found->second.get_ref<const std::string&>().empty())
        place.Fail(std::string(key) + " must be a non-empty string");
    return found->second.get<std::string>();
}

void ReadProperties(TComponent& component, const PropertyTable& table, const Json::object_t& object,
                    const Place& place) {
    const auto value = object.find("properties");
    if (value == object.end())
        return;
    const Json::object_t& properties = Value(value->second, place).Object();
    for (const auto& entry : properties) {
        const bool known = std::any_of(table.begin(), table.end(), [&entry](const auto& property) {
            return property.first == entry.first;
        });
        if (!known) {
            Place at = place;
            at.property = entry.first;
            at.Fail("unknown property");
        }
    }
    for (const auto& [name, set] : table) {
        const auto property = properties.find(name);
        if (property == properties.end())
            continue;
        Place at = place;
        at.property = name;
        set(component, Value(property->second, at));
    }
}

void ReadComponent(TForm& form, const Json& json, const Place& formPlace) {
    const Json::object_t& object = Value(json, formPlace).Object();
    Place place = formPlace;
    const std::string name = RequiredString(object, "name", place);
    place.object = name;
    CheckKeys(object, {"name", "class", "properties"}, place);
    const std::string className = RequiredString(object, "class", place);
    const auto found = ComponentClasses().find(className);
    if (found == ComponentClasses().end())
        place.Fail("unknown class " + className);
    if (form.FindComponent(name))
        place.Fail("a second object of that name");

    TComponent* component = found->second.create(&form);
    component->SetName(name);
    ReadProperties(*component, found->second.properties, object, place);
}

// Puts the controls on the form once all are read, so that each takes from the form what its
// Parent… properties ask for, whatever their order: first those that take no focus, as created,
// then the windowed ones in their tab order (by TabOrder, then as created), since the platforms
// chain the focus in the order controls join a window. The windowed ones lie above the others.
void ParentControls(TForm& form) {
    std::vector<TControl*> controls;
    for (TComponent* component : form.Components()) {
        if (auto* control = dynamic_cast<TControl*>(component))
            controls.push_back(control);
    }
    std::stable_sort(controls.begin(), controls.end(), [](TControl* a, TControl* b) {
        const auto key = [](const TControl* c) {
            const auto* windowed = dynamic_cast<const TWinControl*>(c);
            if (!windowed)
                return -1;
            return windowed->TabOrder() < 0 ? INT_MAX : windowed->TabOrder();
        };
        return key(a) < key(b);
    });
    for (TControl* control : controls)
        control->SetParent(&form);
}

// What a syntax error in the definition is, in a few words: "unterminated object" where the
// text ends inside one, else the parser's own reason.
std::string SyntaxProblem(const Json::parse_error& error, std::size_t length,
                          const std::vector<Json::parse_event_t>& open) {
    if (error.byte > length && !open.empty())
        return open.back() == Json::parse_event_t::object_start ? "unterminated object"
                                                                : "unterminated array";
    // "[json.exception.parse_error.101] parse error at line 1, column 8: syntax error while
    // parsing value - invalid literal; last read: '...'": the reason, without the bytes read.
    const std::string what = error.what();
    const std::size_t start = what.find(" - ");
    if (start == std::string::npos)
        return "syntax error";
    return what.substr(start + 3, what.find(';', start) - start - 3);
}

Json::object_t ParseDefinition(std::string_view bytes, const Place& place) {
    std::vector<Json::parse_event_t> open; // the objects and arrays the parser is inside
    const auto track = [&open](int, Json::parse_event_t event, Json&) {
        if (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)
            open.push_back(event);
        else if (event == Json::parse_event_t::object_end ||
                 event == Json::parse_event_t::array_end)
            open.pop_back();
        return true;
    };
    Json document;
    try {
        document = Json::parse(bytes, track);
    } catch (const Json::parse_error& error) {
        place.Fail("cannot be parsed: " + SyntaxProblem(error, bytes.size(), open) + " at byte " +
                   std::to_string(error.byte - 1));
    } catch (const Json::out_of_range&) { // a number beyond a double's range
        place.Fail("cannot be parsed: a number is out of range");
    }
    if (!document.is_object())
        place.Fail("the definition must be an object");
    return std::move(document.get_ref<Json::object_t&>());
}

} // namespace

std::string StoredFormDefinitionOf(const std::string& className) {
    std::optional<std::string> bytes = platform::StoredFormDefinition(UpperCase(className));
    if (!bytes)
        throw FormDefinitionError(className, {}, {}, "is missing from the program's resources");
    return std::move(*bytes);
}

void ReadFormDefinition(TForm& form, const std::string& className, std::string_view definition,
                        const std::vector<TForm::THandler>& handlers) {
    Place place{form, className, handlers, {}, {}};
    const Json::object_t root = ParseDefinition(definition, place);
    const std::string name = RequiredString(root, "name", place);
    place.object = name;
    CheckKeys(root, {"name", "class", "properties", "components"}, place);
    const std::string rootClass = RequiredString(root, "class", place);
    if (rootClass != className)
        place.Fail("class " + rootClass + " where " + className + " is expected");
    form.SetName(name);
    ReadProperties(form, FormProperties(), root, place);

    const auto components = root.find("components");
    if (components != root.end()) {
        Place at = place;
        at.property = "components";
        for (const Json& component : Value(components->second, at).Array())
            ReadComponent(form, component, place);
    }
    ParentControls(form);
    for (TComponent* component : form.Components()) {
        if (auto* control = dynamic_cast<TControl*>(component))
            control->Loaded();
    }
}

} // namespace vcl
