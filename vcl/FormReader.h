#pragma once

#include "vcl/Forms.h"

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// The bytes of the definition stored among the program's resources under the upper-cased class
// name. Raises an Exception naming the definition where there is none.
std::string StoredFormDefinitionOf(const std::string& className);

// Builds the form from a definition's bytes: creates its components, sets every property and
// binds every event to the handler of that name. Raises an Exception naming the definition,
// object and property at fault.
void ReadFormDefinition(TForm& form, const std::string& className, std::string_view definition,
                        const std::vector<TForm::THandler>& handlers);

// "Form definition TFORM1, object Edit1, property TabOrder: <problem>"; object and property are
// left out where empty. All parts are UTF-8.
Exception FormDefinitionError(const std::string& className, const std::string& object,
                              const std::string& property, const std::string& problem);

} // namespace vcl
