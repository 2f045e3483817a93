#pragma once
// A small element tree of an XML part, names without their namespace prefixes.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sheets {

struct XmlNode {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;  // character data directly inside the element
    std::vector<std::unique_ptr<XmlNode>> children;

    // The attribute's value, "" when absent.
    std::string_view attr(std::string_view key) const;
    bool has_attr(std::string_view key) const;
    const XmlNode* child(std::string_view child_name) const;
    std::vector<const XmlNode*> children_named(std::string_view child_name) const;
    // The first element of that name at any depth below, or nullptr.
    const XmlNode* descendant(std::string_view descendant_name) const;
    // All character data of the element and its descendants, in order.
    std::string all_text() const;
};

// A sheets::Error naming the part for text that is not well-formed XML.
std::unique_ptr<XmlNode> parse_xml(std::string_view text, const std::string& part);

}  // namespace sheets
