#include "vcl/FormReader.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Fonts.h"
#include "vcl/QtText.h"
#include "vcl/StdCtrls.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <utility>

Exception FormDefinitionError(const std::string& className, const QString& object,
                              const QString& property, const QString& problem) {
    QString where =
        QStringLiteral("Form definition ") + QString::fromStdString(className).toUpper();
    if (!object.isEmpty())
        where += QStringLiteral(", object ") + object;
    if (!property.isEmpty())
        where += QStringLiteral(", property ") + property;
    return Exception(ToUnicodeString(where + QStringLiteral(": ") + problem));
}

namespace {

// Where in the definition a value stands, and the form it is read into.
struct Place {
    TForm& form;
    const std::string& className;
    const std::vector<TForm::THandler>& handlers;
    QString object;
    QString property;

    [[noreturn]] void Fail(const QString& problem) const {
        throw FormDefinitionError(className, object, property, problem);
    }
    Place Sub(const QString& name) const {
        Place sub = *this;
        sub.property = property + QLatin1Char('.') + name;
        return sub;
    }
};

class Value {
  public:
    Value(const QJsonValue& json, Place place) : json_(json), place_(std::move(place)) {}

    int Int() const {
        const double number = json_.toDouble();
        if (!json_.isDouble() || std::floor(number) != number || number < INT_MIN ||
            number > INT_MAX)
            Fail(QStringLiteral("a whole number is expected"));
        return static_cast<int>(number);
    }
    bool Bool() const {
        if (!json_.isBool())
            Fail(QStringLiteral("true or false is expected"));
        return json_.toBool();
    }
    QString String() const {
        if (!json_.isString())
            Fail(QStringLiteral("a string is expected"));
        return json_.toString();
    }
    QJsonObject Object() const {
        if (!json_.isObject())
            Fail(QStringLiteral("an object is expected"));
        return json_.toObject();
    }
    QJsonArray Array() const {
        if (!json_.isArray())
            Fail(QStringLiteral("an array is expected"));
        return json_.toArray();
    }
    UnicodeString Text() const { return ToUnicodeString(String()); }

    // The published handler the value names, bound to the form.
    TNotifyEvent Handler() const {
        const std::string name = String().toStdString();
        const auto found =
            std::find_if(place_.handlers.begin(), place_.handlers.end(),
                         [&name](const TForm::THandler& handler) { return handler.Name == name; });
        if (found == place_.handlers.end())
            Fail(QStringLiteral("%1 publishes no handler named %2")
                     .arg(QString::fromStdString(place_.className), String()));
        TForm* form = &place_.form;
        return [form, call = found->Call](TObject* sender) { call(*form, sender); };
    }

    const Place& Where() const { return place_; }
    [[noreturn]] void Fail(const QString& problem) const { place_.Fail(problem); }

  private:
    const QJsonValue& json_;
    Place place_;
};

// ---- Property setters ------------------------------------------------------------------------

using Setter = std::function<void(TComponent&, const Value&)>;
// In the order they are applied, whatever the order in the definition.
using PropertyTable = std::vector<std::pair<QString, Setter>>;

template <class T>
std::pair<QString, Setter> Property(const char* name, void (*set)(T&, const Value&)) {
    return {QString::fromLatin1(name), [set](TComponent& component, const Value& value) {
                set(static_cast<T&>(component), value);
            }};
}

QColor SystemColor(const Value& value) {
    static const QHash<QString, QPalette::ColorRole> roles = {
        {QStringLiteral("clBtnFace"), QPalette::Button},
        {QStringLiteral("clBtnText"), QPalette::ButtonText},
        {QStringLiteral("clWindow"), QPalette::Base},
        {QStringLiteral("clWindowText"), QPalette::WindowText},
    };
    const QString name = value.String();
    if (!roles.contains(name))
        value.Fail(QStringLiteral("unknown colour %1").arg(name));
    return QGuiApplication::palette().color(roles.value(name));
}

void SetPaletteColor(QWidget& widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(role, color);
    widget.setPalette(palette);
}

void SetFontStyle(QFont& font, const Value& value) {
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    const QJsonArray styles = value.Array();
    for (const QJsonValue& entry : styles) {
        const QString style = Value(entry, value.Where()).String();
        if (style == QLatin1String("fsBold"))
            font.setBold(true);
        else if (style == QLatin1String("fsItalic"))
            font.setItalic(true);
        else if (style == QLatin1String("fsUnderline"))
            font.setUnderline(true);
        else if (style == QLatin1String("fsStrikeOut"))
            font.setStrikeOut(true);
        else
            value.Fail(QStringLiteral("unknown font style %1").arg(style));
    }
}

void SetFont(QWidget& widget, const Value& value) {
    QFont font = widget.font();
    const QJsonObject properties = value.Object();
    for (auto entry = properties.begin(); entry != properties.end(); ++entry) {
        const QString& key = entry.key();
        const Value field(entry.value(), value.Where().Sub(key));
        if (key == QLatin1String("Name")) {
            font.setFamilies(FontFamilies(field.String()));
        } else if (key == QLatin1String("Height")) {
            const int height = field.Int();
            if (height >= 0) // the cell height a positive value gives has no Qt equivalent
                field.Fail(QStringLiteral("a negative character height in pixels is expected"));
            font.setPixelSize(-height);
        } else if (key == QLatin1String("Color")) {
            SetPaletteColor(widget, widget.foregroundRole(), SystemColor(field));
        } else if (key == QLatin1String("Charset")) {
            if (field.String() != QLatin1String("DEFAULT_CHARSET")) // text is Unicode throughout
                field.Fail(QStringLiteral("only DEFAULT_CHARSET is supported"));
        } else if (key == QLatin1String("Style")) {
            SetFontStyle(font, field);
        } else {
            field.Fail(QStringLiteral("unknown font property"));
        }
    }
    widget.setFont(font);
}

int NonNegative(const Value& value) {
    const int number = value.Int();
    if (number < 0)
        value.Fail(QStringLiteral("a number of at least 0 is expected"));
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
        Property<TControl>("Font", [](TControl& c, const Value& v) { SetFont(*c.Handle(), v); }),
        Property<TControl>("ParentFont",
                           [](TControl& c, const Value& v) {
                               if (v.Bool())
                                   c.Handle()->setFont(QFont()); // inherit the parent's
                           }),
    };
}

std::pair<QString, Setter> TabOrderProperty() {
    return Property<TWinControl>(
        "TabOrder", [](TWinControl& c, const Value& v) { c.SetTabOrder(NonNegative(v)); });
}

PropertyTable Concat(PropertyTable table, std::initializer_list<std::pair<QString, Setter>> more) {
    table.insert(table.end(), more);
    return table;
}

const PropertyTable& FormProperties() {
    static const PropertyTable table = {
        Property<TForm>("ClientWidth",
                        [](TForm& f, const Value& v) { f.SetClientWidth(NonNegative(v)); }),
        Property<TForm>("ClientHeight",
                        [](TForm& f, const Value& v) { f.SetClientHeight(NonNegative(v)); }),
        Property<TForm>("Color",
                        [](TForm& f, const Value& v) {
                            SetPaletteColor(*f.Handle(), QPalette::Window, SystemColor(v));
                        }),
        Property<TForm>("Font", [](TForm& f, const Value& v) { SetFont(*f.Handle(), v); }),
        // Lengths are Qt's device-independent pixels, which are 96 to the inch.
        Property<TForm>("PixelsPerInch",
                        [](TForm&, const Value& v) {
                            if (v.Int() != 96)
                                v.Fail(QStringLiteral("only 96 is supported"));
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

const QHash<QString, ComponentClass>& ComponentClasses() {
    static const QHash<QString, ComponentClass> classes = {
        {QStringLiteral("TLabel"),
         {Create<TLabel>,
          Concat(ControlProperties(),
                 {
                     Property<TLabel>("AutoSize",
                                      [](TLabel& l, const Value& v) { l.SetAutoSize(v.Bool()); }),
                     Property<TLabel>("Caption",
                                      [](TLabel& l, const Value& v) { l.SetCaption(v.Text()); }),
                 })}},
        {QStringLiteral("TEdit"),
         {Create<TEdit>,
          Concat(ControlProperties(),
                 {
                     Property<TEdit>("AutoSize",
                                     [](TEdit& e, const Value& v) { e.AutoSize = v.Bool(); }),
                     Property<TEdit>("Text", [](TEdit& e, const Value& v) { e.SetText(v.Text()); }),
                     TabOrderProperty(),
                 })}},
        {QStringLiteral("TButton"),
         {Create<TButton>,
          Concat(ControlProperties(),
                 {
                     Property<TButton>("Caption",
                                       [](TButton& b, const Value& v) { b.SetCaption(v.Text()); }),
                     TabOrderProperty(),
                     Property<TButton>("OnClick",
                                       [](TButton& b, const Value& v) { b.OnClick = v.Handler(); }),
                 })}},
        {QStringLiteral("TTimer"),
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

void CheckKeys(const QJsonObject& object, std::initializer_list<const char*> allowed,
               const Place& place) {
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        if (std::none_of(allowed.begin(), allowed.end(),
                         [&entry](const char* key) { return entry.key() == QLatin1String(key); }))
            place.Fail(QStringLiteral("unknown key %1").arg(entry.key()));
    }
}

QString RequiredString(const QJsonObject& object, const char* key, const Place& place) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString() || value.toString().isEmpty())
        place.Fail(QStringLiteral("%1 must be a non-empty string").arg(QLatin1String(key)));
    return value.toString();
}

void ReadProperties(TComponent& component, const PropertyTable& table, const QJsonObject& object,
                    const Place& place) {
    const QJsonValue value = object.value(QLatin1String("properties"));
    if (value.isUndefined())
        return;
    const QJsonObject properties = Value(value, place).Object();
    for (auto entry = properties.begin(); entry != properties.end(); ++entry) {
        const bool known = std::any_of(table.begin(), table.end(), [&entry](const auto& property) {
            return property.first == entry.key();
        });
        if (!known) {
            Place at = place;
            at.property = entry.key();
            at.Fail(QStringLiteral("unknown property"));
        }
    }
    for (const auto& [name, set] : table) {
        const QJsonValue property = properties.value(name);
        if (property.isUndefined())
            continue;
        Place at = place;
        at.property = name;
        set(component, Value(property, at));
    }
}

void ReadComponent(TForm& form, const QJsonValue& json, const Place& formPlace) {
    const QJsonObject object = Value(json, formPlace).Object();
    Place place = formPlace;
    const QString name = RequiredString(object, "name", place);
    place.object = name;
    CheckKeys(object, {"name", "class", "properties"}, place);
    const QString className = RequiredString(object, "class", place);
    const auto found = ComponentClasses().constFind(className);
    if (found == ComponentClasses().constEnd())
        place.Fail(QStringLiteral("unknown class %1").arg(className));
    if (form.FindComponent(name.toStdString()))
        place.Fail(QStringLiteral("a second object of that name"));

    TComponent* component = found->create(&form);
    component->SetName(name.toStdString());
    auto* control = dynamic_cast<TControl*>(component);
    if (control && !dynamic_cast<TWinControl*>(control))
        control->SetParent(&form); // windowed controls join the form in their tab order
    ReadProperties(*component, found->properties, object, place);
}

// Puts the windowed controls on the form in their tab order (by TabOrder, then as created): Qt
// chains the focus in the order widgets join a window, and QWidget::setTabOrder cannot reorder a
// chain of two. They lie above the other controls, which are drawn on the form's own surface.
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

QJsonObject LoadDefinition(const Place& place) {
    QFile file(QStringLiteral("forms:") + QString::fromStdString(place.className).toUpper());
    if (!file.open(QIODevice::ReadOnly))
        place.Fail(QStringLiteral("is missing from the program's resources"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        place.Fail(QStringLiteral("cannot be parsed: %1 at byte %2")
                       .arg(error.errorString())
                       .arg(error.offset));
    if (!document.isObject())
        place.Fail(QStringLiteral("the definition must be an object"));
    return document.object();
}

} // namespace

void ReadFormDefinition(TForm& form, const std::string& className,
                        const std::vector<TForm::THandler>& handlers) {
    Place place{form, className, handlers, {}, {}};
    const QJsonObject root = LoadDefinition(place);
    const QString name = RequiredString(root, "name", place);
    place.object = name;
    CheckKeys(root, {"name", "class", "properties", "components"}, place);
    const QString rootClass = RequiredString(root, "class", place);
    if (rootClass != QString::fromStdString(className))
        place.Fail(QStringLiteral("class %1 where %2 is expected")
                       .arg(rootClass, QString::fromStdString(className)));
    form.SetName(name.toStdString());
    ReadProperties(form, FormProperties(), root, place);

    const QJsonValue components = root.value(QLatin1String("components"));
    if (!components.isUndefined()) {
        Place at = place;
        at.property = QStringLiteral("components");
        for (const QJsonValue& component : Value(components, at).Array())
            ReadComponent(form, component, place);
    }
    ParentWindowedControls(form);
    for (TComponent* component : form.Components()) {
        if (auto* control = dynamic_cast<TControl*>(component))
            control->Loaded();
    }
}
