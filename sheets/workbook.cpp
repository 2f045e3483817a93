/*
 * Keeps a workbook's sheets in tab order together with the table of cell formats. The active sheet
 * is stored as a position, so code that reorders or removes sheets first notes the active sheet by
 * address and looks its position up again afterwards. Sheets are held through pointers, so a
 * reference to one survives changes to the list until that sheet is removed. Format indices stay
 * valid because the table only grows.
 */
#include "sheets/workbook.h"

#include <algorithm>
#include <cctype>

#include "sheets/error.h"

namespace sheets {

bool same_sheet_name(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal reads as many characters from b as a has. The
    // casts matter because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

Workbook::Workbook() : formats_{CellFormat{}} {}

Worksheet& Workbook::add_sheet(std::string name) {
    // Built without a name and then named through set_name, so the same checks apply as to a
    // rename; if they fail, the list of sheets is unchanged.
    auto sheet = std::make_unique<Worksheet>(*this, next_id_++, std::string());
    sheet->set_name(std::move(name));
    sheets_.push_back(std::move(sheet));
    return *sheets_.back();
}

Worksheet* Workbook::find_sheet(std::string_view name) {
    for (auto& s : sheets_) {
        if (same_sheet_name(s->name(), name)) return s.get();
    }
    return nullptr;
}

const Worksheet* Workbook::find_sheet(std::string_view name) const {
    return const_cast<Workbook*>(this)->find_sheet(name);
}

Worksheet& Workbook::sheet(std::string_view name) {
    Worksheet* s = find_sheet(name);
    if (!s) fail("no sheet \"" + std::string(name) + "\" in the workbook");
    return *s;
}

const Worksheet& Workbook::sheet(std::string_view name) const {
    return const_cast<Workbook*>(this)->sheet(name);
}

const Worksheet* Workbook::sheet_by_id(int id) const {
    for (const auto& s : sheets_) {
        if (s->id() == id) return s.get();
    }
    return nullptr;
}

size_t Workbook::index_of(const Worksheet& sheet) const {
    for (size_t i = 0; i < sheets_.size(); ++i) {
        if (sheets_[i].get() == &sheet) return i;
    }
    fail("the sheet is not one of this workbook's");
}

Worksheet& Workbook::copy_sheet_after(const Worksheet& source, const Worksheet& after) {
    size_t position = index_of(after) + 1;
    // Called for its check alone: a source from another workbook fails before anything is built.
    index_of(source);
    // "Name (2)", or the next free number; the base is cut so that the name stays a name.
    std::string base = source.name();
    std::string name;
    for (int n = 2;; ++n) {
        std::string suffix = " (" + std::to_string(n) + ")";
        std::string cut = base;
        auto characters = [](const std::string& text) {
            size_t count = 0;
            for (unsigned char c : text) count += (c & 0xC0) != 0x80;
            return count;
        };
        // Counts characters, not bytes, against the limit of 31. A base of 31 characters is cut to
        // 27 for " (2)" and to 26 for " (10)"; each number starts again from the whole base.
        while (!cut.empty() && characters(cut + suffix) > 31) {
            // Drops one whole character from the end.
            while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80)
                cut.pop_back();
            if (!cut.empty()) cut.pop_back();
        }
        name = cut + suffix;
        if (!name_taken(name, nullptr)) break;
    }
    auto copy = std::make_unique<Worksheet>(*this, next_id_++, std::string());
    copy->set_name(name);
    copy->copy_contents_from(source);
    for (auto& chart : copy->charts()) {
        for (auto& series : chart.series) {
            for (SeriesData* data : {&series.x_values, &series.values}) {
                if (data->ref && data->ref->sheet_id == source.id())
                    data->ref->sheet_id = copy->id();
            }
        }
    }
    Worksheet& result = *copy;
    // Insertion can shift the active sheet: with the active one at 2 and the copy going in at 1,
    // it ends up at 3.
    const Worksheet& active = active_sheet();
    sheets_.insert(sheets_.begin() + static_cast<std::ptrdiff_t>(position), std::move(copy));
    active_ = index_of(active);
    return result;
}

void Workbook::remove_sheet(const Worksheet& sheet) {
    size_t index = index_of(sheet);
    if (sheets_.size() == 1) fail("the last sheet of a workbook cannot be removed");
    if (sheet.visible()) {
        size_t shown = 0;
        for (const auto& s : sheets_) shown += s->visible();
        if (shown <= 1) fail("the last visible sheet cannot be removed");
    }
    // Must run before the erase, since it searches onward from the active position and needs the
    // sheet still in the list.
    sheet_hidden(sheet);
    const Worksheet* active = &active_sheet();
    sheets_.erase(sheets_.begin() + static_cast<std::ptrdiff_t>(index));
    active_ = active == &sheet ? 0 : index_of(*active);
}

void Workbook::move_sheet(const Worksheet& sheet, size_t index) {
    size_t from = index_of(sheet);
    if (index >= sheets_.size()) index = sheets_.size() - 1;
    const Worksheet& active = active_sheet();
    // The index counts positions after the removal: in A, B, C, D, moving A to 2 gives B, C, A, D.
    // The slot is null until the erase, so the active sheet is looked up beforehand.
    auto moving = std::move(sheets_[from]);
    sheets_.erase(sheets_.begin() + static_cast<std::ptrdiff_t>(from));
    sheets_.insert(sheets_.begin() + static_cast<std::ptrdiff_t>(index), std::move(moving));
    active_ = index_of(active);
}

void Workbook::set_active(const Worksheet& sheet) {
    size_t index = index_of(sheet);
    if (!sheet.visible()) fail("a hidden sheet cannot be activated: \"" + sheet.name() + "\"");
    active_ = index;
}

const CellFormat& Workbook::format(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= formats_.size()) return formats_.front();
    return formats_[static_cast<size_t>(index)];
}

int Workbook::intern(const CellFormat& format) {
    auto it = std::find(formats_.begin(), formats_.end(), format);
    if (it != formats_.end()) return static_cast<int>(it - formats_.begin());
    formats_.push_back(format);
    return static_cast<int>(formats_.size() - 1);
}

bool Workbook::name_taken(std::string_view name, const Worksheet* except) const {
    return std::any_of(sheets_.begin(), sheets_.end(), [&](const auto& s) {
        return s.get() != except && same_sheet_name(s->name(), name);
    });
}

void Workbook::sheet_hidden(const Worksheet& sheet) {
    if (&active_sheet() != &sheet) return;
    for (size_t step = 1; step < sheets_.size(); ++step) {
        // Searches to the right and wraps round: with four sheets and position 2 active, it tries
        // 3, 0, 1. Starting at step 1 leaves out the sheet itself, which remove_sheet may pass
        // while it is still visible.
        size_t i = (active_ + step) % sheets_.size();
        if (sheets_[i]->visible()) {
            active_ = i;
            return;
        }
    }
}

}  // namespace sheets
