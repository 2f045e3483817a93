#pragma once
// Parts of an .xlsx package as the reader walks them: XML parts by path and the relationships
// of a part (id -> target path, type).

#include <map>
#include <memory>
#include <string>

#include "sheets/xml_tree.h"
#include "sheets/zip_archive.h"

namespace sheets {

struct Relationship {
    std::string target;  // path inside the package
    std::string type;    // last segment of the type URI ("worksheet", "drawing", ...)
};

class XlsxPackage {
  public:
    explicit XlsxPackage(const std::string& path) : zip_(path) {}

    bool has(const std::string& part) const { return zip_.has(part); }
    std::string bytes(const std::string& part) const { return zip_.read(part); }
    std::unique_ptr<XmlNode> xml(const std::string& part) const {
        return parse_xml(zip_.read(part), part);
    }
    // The relationships of a part ("xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"); none
    // when the part has no relationship file.
    std::map<std::string, Relationship> relationships(const std::string& part) const;

  private:
    ZipArchive zip_;
};

}  // namespace sheets
