#pragma once
// Which of the nameplate lists that the class and standard selection refills belong to a CT of
// the class: the accuracy class and the ALF/FS are refilled for every class but the transient
// ones, the extension (or, under 61869-2, the Ktd method) for class M and for TPY, TPX and TPZ
// under 61869-2. A list that the class does not refill holds whatever an earlier class left in
// it, which the report of this CT must not show. (The extension of the protection classes is
// the start-up's list, shown as it always was.)

#include <string_view>

namespace reports {

struct ClassEntries {
    bool accuracy = true;      // Combo3
    bool limit_factor = true;  // Combo5, ALF or FS
    bool extension = true;     // Combo2, extension or Ktd method
};

ClassEntries entries_of_class(std::string_view ct_class, std::string_view standard);

}  // namespace reports
