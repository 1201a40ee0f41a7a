#include "vcl/FormClasses.h"

#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace vcl::reader {
namespace {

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

// A button-like control's caption, place in the tab order and click handler.
PropertyTable ButtonControlProperties() {
    return Concat(
        ControlProperties(),
        {
            Property<TButtonControl>(
                "Caption", [](TButtonControl& b, const Value& v) { b.SetCaption(v.Text()); }),
            TabOrderProperty(),
            Property<TButtonControl>(
                "OnClick", [](TButtonControl& b, const Value& v) { b.OnClick = v.Handler(); }),
        });
}

template <class T> TComponent* Create(TComponent* owner) {
    return new T(owner);
}

} // namespace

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
        {"TButton", {Create<TButton>, ButtonControlProperties()}},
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

} // namespace vcl::reader
