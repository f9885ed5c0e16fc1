#pragma once
// A JSON text written piece by piece into a string, for the front ends that answer in JSON
// (varnosk-calc --json, the page's entry): the commas between members and items, the colon after
// a key and the escapes of a string are written here, so each front end only says what it holds.
//
// Strings are taken as UTF-8 and written as they stand but for the quote, the backslash and the
// control characters: \", \\, \n, \r, \t, and \u00XX (upper-case hex) for the other controls.
// Numbers come as their text, made by the caller, who knows how many digits they need.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace varnosk {

class JsonWriter {
  public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& beginObject() { return open('{'); }
    JsonWriter& endObject() { return close('}'); }
    JsonWriter& beginArray() { return open('['); }
    JsonWriter& endArray() { return close(']'); }

    // The key of the object member whose value comes next.
    JsonWriter& key(std::string_view name);

    JsonWriter& string(std::string_view text);
    JsonWriter& number(std::string_view digits);  // a JSON number's text, as it stands
    JsonWriter& boolean(bool value) { return number(value ? "true" : "false"); }
    JsonWriter& null() { return number("null"); }

    // A list of strings.
    template <typename Texts>
    JsonWriter& strings(const Texts& texts) {
        beginArray();
        for (const auto& text : texts) {
            string(text);
        }
        return endArray();
    }

  private:
    // Deep enough for what the front ends write: a case, its steps, a step.
    static constexpr std::size_t maxDepth = 8;

    JsonWriter& open(char bracket);
    JsonWriter& close(char bracket);
    // The comma before a value or a key that is not the first of its object or list.
    void separate();

    std::string& out_;
    std::array<bool, maxDepth> empty_{};  // whether each open object or list has no item yet
    std::size_t depth_ = 0;
    bool afterKey_ = false;
};

}  // namespace varnosk
