#include "vcl/FormReader.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Platform.h"
#include "vcl/StdCtrls.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

using Json = nlohmann::json;

namespace vcl {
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

// Where in the definition a value stands, and the form it is read into.
struct Place {
    TForm& form;
    const std::string& className;
    const std::vector<TForm::THandler>& handlers;
    std::string object;
    std::string property;

    [[noreturn]] void Fail(const std::string& problem) const {
        throw FormDefinitionError(className, object, property, problem);
    }
    Place Sub(const std::string& name) const {
        Place sub = *this;
        sub.property = property + '.' + name;
        return sub;
    }
};

class Value {
  public:
    Value(const Json& json, Place place) : json_(json), place_(std::move(place)) {}

    int Int() const {
        if (json_.is_number_integer()) {
            if (json_.is_number_unsigned()
                    ? json_.get<std::uint64_t>() <= INT_MAX
                    : json_.get<std::int64_t>() >= INT_MIN && json_.get<std::int64_t>() <= INT_MAX)
                return json_.get<int>();
        } else if (json_.is_number_float()) {
            const double number = json_.get<double>();
            if (std::floor(number) == number && number >= INT_MIN && number <= INT_MAX)
                return static_cast<int>(number);
        }
        Fail("a whole number is expected");
    }
    bool Bool() const {
        if (!json_.is_boolean())
            Fail("true or false is expected");
        return json_.get<bool>();
    }
    const std::string& String() const {
        if (!json_.is_string())
            Fail("a string is expected");
        return json_.get_ref<const std::string&>();
    }
    const Json::object_t& Object() const {
        if (!json_.is_object())
            Fail("an object is expected");
        return json_.get_ref<const Json::object_t&>();
    }
    const Json::array_t& Array() const {
        if (!json_.is_array())
            Fail("an array is expected");
        return json_.get_ref<const Json::array_t&>();
    }
    UnicodeString Text() const { return UnicodeString::FromUtf8(String()); }

    // The published handler the value names, bound to the form.
    TNotifyEvent Handler() const {
        const std::string& name = String();
        const auto found =
            std::find_if(place_.handlers.begin(), place_.handlers.end(),
                         [&name](const TForm::THandler& handler) { return handler.Name == name; });
        if (found == place_.handlers.end())
            Fail(place_.className + " publishes no handler named " + name);
        TForm* form = &place_.form;
        return [form, call = found->Call](TObject* sender) { call(*form, sender); };
    }

    const Place& Where() const { return place_; }
    [[noreturn]] void Fail(const std::string& problem) const { place_.Fail(problem); }

  private:
    const Json& json_;
    Place place_;
};

// ---- Property setters ------------------------------------------------------------------------

using Setter = std::function<void(TComponent&, const Value&)>;
// In the order they are applied, whatever the order in the definition.
using PropertyTable = std::vector<std::pair<std::string, Setter>>;

template <class T>
std::pair<std::string, Setter> Property(const char* name, void (*set)(T&, const Value&)) {
    return {name, [set](TComponent& component, const Value& value) {
                set(static_cast<T&>(component), value);
            }};
}

TColor SystemColor(const Value& value) {
    static const std::map<std::string, TColor> colors = {
        {"clBtnFace", clBtnFace},
        {"clBtnText", clBtnText},
        {"clWindow", clWindow},
        {"clWindowText", clWindowText},
    };
    const auto found = colors.find(value.String());
    if (found == colors.end())
        value.Fail("unknown colour " + value.String());
    return found->second;
}

TFontStyles FontStyles(const Value& value) {
    TFontStyles styles;
    for (const Json& entry : value.Array()) {
        const std::string& style = Value(entry, value.Where()).String();
        if (style == "fsBold")
            styles.Bold = true;
        else if (style == "fsItalic")
            styles.Italic = true;
        else if (style == "fsUnderline")
            styles.Underline = true;
        else if (style == "fsStrikeOut")
            styles.StrikeOut = true;
        else
            value.Fail("unknown font style " + style);
    }
    return styles;
}

void SetFont(TControl& control, const Value& value) {
    TFont font = control.Font();
    for (const auto& [key, json] : value.Object()) {
        const Value field(json, value.Where().Sub(key));
        if (key == "Name") {
            font.Name = field.Text();
        } else if (key == "Height") {
            font.Height = field.Int();
            if (font.Height >= 0) // a cell height: no platform scales fonts by that
                field.Fail("a negative character height in pixels is expected");
        } else if (key == "Color") {
            font.Color = SystemColor(field);
        } else if (key == "Charset") {
            if (field.String() != "DEFAULT_CHARSET") // text is Unicode throughout
                field.Fail("only DEFAULT_CHARSET is supported");
        } else if (key == "Style") {
            font.Style = FontStyles(field);
        } else {
            field.Fail("unknown font property");
        }
    }
    control.SetFont(font);
}

int NonNegative(const Value& value) {
    const int number = value.Int();
    if (number < 0)
        value.Fail("a number of at least 0 is expected");
    return number;
}

PropertyTable ControlProperties() {
    return {
        Property<TControl>("Left", [](TControl& c, const Value& v) { c.SetLeft(v.Int()); }),
        Property<TControl>("Top", [](TControl& c, const Value& v) { c.SetTop(v.Int()); }),
        Property<TControl>("Width",
                           [](TControl& c, const Value& v) { c.SetWidth(NonNegative(v)); }),
        Property<TControl>("Height",
                           [](TControl& c, const Value& v) { c.SetHeight(NonNegative(v)); }),
        Property<TControl>("Font", [](TControl& c, const Value& v) { SetFont(c, v); }),
        Property<TControl>("ParentFont",
                           [](TControl& c, const Value& v) { c.SetParentFont(v.Bool()); }),
    };
}

std::pair<std::string, Setter> TabOrderProperty() {
    return Property<TWinControl>(
        "TabOrder", [](TWinControl& c, const Value& v) { c.SetTabOrder(NonNegative(v)); });
}

PropertyTable Concat(PropertyTable table,
                     std::initializer_list<std::pair<std::string, Setter>> more) {
    table.insert(table.end(), more);
    return table;
}

const PropertyTable& FormProperties() {
    static const PropertyTable table = {
        Property<TForm>("ClientWidth",
                        [](TForm& f, const Value& v) { f.SetClientWidth(NonNegative(v)); }),
        Property<TForm>("ClientHeight",
                        [](TForm& f, const Value& v) { f.SetClientHeight(NonNegative(v)); }),
        Property<TForm>("Color", [](TForm& f, const Value& v) { f.SetColor(SystemColor(v)); }),
        Property<TForm>("Font", [](TForm& f, const Value& v) { SetFont(f, v); }),
        // Lengths are pixels at 96 dpi, which each platform scales to the screen's density.
        Property<TForm>("PixelsPerInch",
                        [](TForm&, const Value& v) {
                            if (v.Int() != 96)
                                v.Fail("only 96 is supported");
                        }),
        // The designer's record of the font's height; nothing is derived from it.
        Property<TForm>("TextHeight", [](TForm&, const Value& v) { NonNegative(v); }),
        Property<TForm>("Caption", [](TForm& f, const Value& v) { f.SetCaption(v.Text()); }),
        Property<TForm>("OnPaint", [](TForm& f, const Value& v) { f.OnPaint = v.Handler(); }),
    };
    return table;
}

struct ComponentClass {
    std::function<TComponent*(TComponent* owner)> create;
    PropertyTable properties;
};

template <class T> TComponent* Create(TComponent* owner) {
    return new T(owner);
}

const std::map<std::string, ComponentClass>& ComponentClasses() {
    static const std::map<std::string, ComponentClass> classes = {
        {"TLabel",
         {Create<TLabel>,
          Concat(ControlProperties(),
                 {
                     Property<TLabel>("AutoSize",
                                      [](TLabel& l, const Value& v) { l.SetAutoSize(v.Bool()); }),
                     Property<TLabel>("Caption",
                                      [](TLabel& l, const Value& v) { l.SetCaption(v.Text()); }),
                 })}},
        {"TEdit",
         {Create<TEdit>,
          Concat(ControlProperties(),
                 {
                     Property<TEdit>("AutoSize",
                                     [](TEdit& e, const Value& v) { e.SetAutoSize(v.Bool()); }),
                     Property<TEdit>("Text", [](TEdit& e, const Value& v) { e.SetText(v.Text()); }),
                     TabOrderProperty(),
                 })}},
        {"TButton",
         {Create<TButton>,
          Concat(ControlProperties(),
                 {
                     Property<TButton>("Caption",
                                       [](TButton& b, const Value& v) { b.SetCaption(v.Text()); }),
                     TabOrderProperty(),
                     Property<TButton>("OnClick",
                                       [](TButton& b, const Value& v) { b.OnClick = v.Handler(); }),
                 })}},
        {"TTimer",
         {Create<TTimer>,
          {
              Property<TTimer>("Interval",
                               [](TTimer& t, const Value& v) { t.SetInterval(NonNegative(v)); }),
              Property<TTimer>("Enabled",
                               [](TTimer& t, const Value& v) { t.SetEnabled(v.Bool()); }),
              Property<TTimer>("OnTimer",
                               [](TTimer& t, const Value& v) { t.OnTimer = v.Handler(); }),
          }}},
    };
    return classes;
}

// ---- Objects ---------------------------------------------------------------------------------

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
    auto* control = dynamic_cast<TControl*>(component);
    if (control && !dynamic_cast<TWinControl*>(control))
        control->SetParent(&form); // windowed controls join the form in their tab order
    ReadProperties(*component, found->second.properties, object, place);
}

// Puts the windowed controls on the form in their tab order (by TabOrder, then as created): the
// platforms chain the focus in the order controls join a window. They lie above the other
// controls.
void ParentWindowedControls(TForm& form) {
    std::vector<TWinControl*> controls;
    for (TComponent* component : form.Components()) {
        if (auto* control = dynamic_cast<TWinControl*>(component))
            controls.push_back(control);
    }
    std::stable_sort(controls.begin(), controls.end(), [](TWinControl* a, TWinControl* b) {
        const auto key = [](const TWinControl* c) {
            return c->TabOrder() < 0 ? INT_MAX : c->TabOrder();
        };
        return key(a) < key(b);
    });
    for (TWinControl* control : controls)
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
    std::optional<std::string> bytes = StoredFormDefinition(UpperCase(className));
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
    ParentWindowedControls(form);
    for (TComponent* component : form.Components()) {
        if (auto* control = dynamic_cast<TControl*>(component))
            control->Loaded();
    }
}

} // namespace vcl
