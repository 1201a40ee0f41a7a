#pragma once

// The classes a form definition may create and the properties it may set on each, in the order
// they are applied. A new control or property is added here (and to the control's class).
#include "vcl/FormValue.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vcl::reader {

using Setter = std::function<void(TComponent&, const Value&)>;
// In the order they are applied, whatever the order in the definition.
using PropertyTable = std::vector<std::pair<std::string, Setter>>;

struct ComponentClass {
    std::function<TComponent*(TComponent* owner)> create;
    PropertyTable properties;
};

// The form's own properties.
const PropertyTable& FormProperties();
// The component classes by name.
const std::map<std::string, ComponentClass>& ComponentClasses();

} // namespace vcl::reader
