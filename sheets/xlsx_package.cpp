/*
 * Finds what a package part links to and turns the links into paths inside the zip.
 * relationships() derives the name of the part's relationship file, parses it, and passes the
 * targets it keeps through resolve(), so that callers can hand the result straight to has(),
 * bytes() or xml().
 */
#include "sheets/xlsx_package.h"

#include <vector>

namespace sheets {
namespace {

// "xl/drawings/" + "../media/image1.png" -> "xl/media/image1.png"; "/xl/x" -> "xl/x".
std::string resolve(const std::string& folder, const std::string& target) {
    std::string joined =
        !target.empty() && target.front() == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t slash = joined.find('/', start);
        if (slash == std::string::npos) slash = joined.size();
        std::string part = joined.substr(start, slash - start);
        if (part == "..") {
            // Extra ".." steps are dropped: "xl/" with "../../a.xml" gives "a.xml".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string path;
    for (const auto& p : parts) path += (path.empty() ? "" : "/") + p;
    return path;
}

}  // namespace

std::map<std::string, Relationship> XlsxPackage::relationships(const std::string& part) const {
    size_t slash = part.rfind('/');
    // The folder keeps its trailing slash, because resolve() joins it to the target without adding
    // one.
    std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
    std::string rels = folder + "_rels/" + name + ".rels";
    std::map<std::string, Relationship> found;
    if (!has(rels)) return found;
    auto root = xml(rels);
    for (const XmlNode* r : root->children_named("Relationship")) {
        std::string type(r->attr("Type"));
        size_t last = type.rfind('/');
        // An external target is not a path in the package, so resolve() would spoil it.
        if (r->attr("TargetMode") == "External") continue;
        found[std::string(r->attr("Id"))] = {
            resolve(folder, std::string(r->attr("Target"))),
            last == std::string::npos ? type : type.substr(last + 1)};
    }
    return found;
}

}  // namespace sheets
