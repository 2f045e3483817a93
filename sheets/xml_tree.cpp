/*
 * Builds a tree of elements from XML text with the expat parser. parse_xml feeds the text in, and
 * the callbacks share one Builder: a start tag hangs a new node under the innermost open element,
 * text is added to that element, and an end tag closes it. The lookups of XmlNode then walk the
 * tree in document order and return pointers and views into it, which hold only as long as the
 * tree lives.
 */
#include "sheets/xml_tree.h"

#include <expat.h>

#include <cstring>

#include "sheets/error.h"

namespace sheets {
namespace {

// Also bounds the recursion of descendant and all_text, and that of destroying the tree.
constexpr size_t kMaxDepth = 256;

// Cuts up to the last colon: r:id becomes id. Attributes that differ only in their prefix thus get
// the same name, and attr returns the first.
std::string local_name(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

struct Builder {
    std::unique_ptr<XmlNode> root;
    // The path from the root to the innermost open element. The pointers stay valid when a
    // children vector grows, since each node has its own allocation.
    std::vector<XmlNode*> open;
    bool too_deep = false;
};

void on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* b = static_cast<Builder*>(data);
    // From here on nothing is pushed or popped, so open stays full and the tree unchanged until
    // parse_xml reports the failure.
    if (b->open.size() >= kMaxDepth) {
        b->too_deep = true;
        return;
    }
    auto node = std::make_unique<XmlNode>();
    node->name = local_name(name);
    // Expat passes names and values in turn, closed by a null.
    for (size_t i = 0; attributes[i] && attributes[i + 1]; i += 2) {
        node->attributes.emplace_back(local_name(attributes[i]), attributes[i + 1]);
    }
    XmlNode* raw = node.get();
    if (b->open.empty()) {
        b->root = std::move(node);
    } else {
        b->open.back()->children.push_back(std::move(node));
    }
    b->open.push_back(raw);
}

void on_end(void* data, const XML_Char*) {
    auto* b = static_cast<Builder*>(data);
    if (!b->open.empty() && !b->too_deep) b->open.pop_back();
}

void on_text(void* data, const XML_Char* text, int length) {
    auto* b = static_cast<Builder*>(data);
    if (!b->open.empty() && !b->too_deep)
        b->open.back()->text.append(text, static_cast<size_t>(length));
}

}  // namespace

std::string_view XmlNode::attr(std::string_view key) const {
    for (const auto& [k, v] : attributes) {
        if (k == key) return v;
    }
    return {};
}

bool XmlNode::has_attr(std::string_view key) const {
    for (const auto& a : attributes) {
        if (a.first == key) return true;
    }
    return false;
}

const XmlNode* XmlNode::child(std::string_view child_name) const {
    for (const auto& c : children) {
        if (c->name == child_name) return c.get();
    }
    return nullptr;
}

std::vector<const XmlNode*> XmlNode::children_named(std::string_view child_name) const {
    std::vector<const XmlNode*> found;
    for (const auto& c : children) {
        if (c->name == child_name) found.push_back(c.get());
    }
    return found;
}

// Searches a child's whole subtree before its next sibling, so a deep match in the first child
// wins over the second child itself.
const XmlNode* XmlNode::descendant(std::string_view descendant_name) const {
    for (const auto& c : children) {
        if (c->name == descendant_name) return c.get();
        if (const XmlNode* d = c->descendant(descendant_name)) return d;
    }
    return nullptr;
}

std::string XmlNode::all_text() const {
    std::string joined = text;
    for (const auto& c : children) joined += c->all_text();
    return joined;
}

std::unique_ptr<XmlNode> parse_xml(std::string_view text, const std::string& part) {
    Builder builder;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) fail("no XML parser for " + part);
    XML_SetUserData(parser, &builder);
    XML_SetElementHandler(parser, on_start, on_end);
    XML_SetCharacterDataHandler(parser, on_text);
    bool ok = true;
    // Fed in pieces: the parser takes an int length.
    constexpr size_t kPiece = 1 << 20;
    for (size_t at = 0; ok && at < text.size(); at += kPiece) {
        size_t n = std::min(kPiece, text.size() - at);
        ok =
            XML_Parse(parser, text.data() + at, static_cast<int>(n), XML_FALSE) != XML_STATUS_ERROR;
    }
    // The closing call reports what only the end can show, such as an element left open or an
    // empty text.
    ok = ok && XML_Parse(parser, nullptr, 0, XML_TRUE) != XML_STATUS_ERROR;
    // Freed before fail can throw.
    XML_ParserFree(parser);
    if (!ok || builder.too_deep || !builder.root) fail("the part " + part + " is no readable XML");
    return std::move(builder.root);
}

}  // namespace sheets
