#pragma once

// A value of a form definition as the reader reads it: typed accessors that fail with an
// Exception naming the definition, object and property the value stands at.
#include "vcl/FormReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vcl::reader {

using Json = nlohmann::json;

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

} // namespace vcl::reader
