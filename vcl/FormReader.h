#pragma once

#include "vcl/Forms.h"

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// The bytes of the definition stored among the program's resources under the upper-cased class
// name. Raises an Exception naming the definition where there is none.
std::string StoredFormDefinitionOf(const std::string& className);

// Builds the form from a definition's bytes: creates its components in the definition's order,
// setting each one's properties in the order of its class's table (FormClasses.h), whatever their
// order in the definition, and binding every event to the handler of that name; then puts the
// controls on the form (a control takes what its Parent… properties ask for from then on, so
// "ParentFont": false without a Font keeps the default font); then calls each control's
// Loaded(). Raises an Exception naming the definition, object and property at fault.
void ReadFormDefinition(TForm& form, const std::string& className, std::string_view definition,
                        const std::vector<TForm::THandler>& handlers);

// "Form definition TFORM1, object Edit1, property TabOrder: <problem>"; object and property are
// left out where empty. All parts are UTF-8.
Exception FormDefinitionError(const std::string& className, const std::string& object,
                              const std::string& property, const std::string& problem);

} // namespace vcl
