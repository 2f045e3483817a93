#pragma once
// Numbers of the run-time errors the controls raise (vb::RuntimeError carries the number).

namespace forms::err {

inline constexpr int kInvalidProcedureCall = 5;          // SetFocus on a control that cannot
inline constexpr int kControlArrayElementMissing = 340;  // "Control array element does not exist"
inline constexpr int kObjectAlreadyLoaded = 360;         // Load of an existing array element
inline constexpr int kInvalidPropertyValue = 380;        // "Invalid property value"
inline constexpr int kSubscriptOutOfRange = 381;         // "Subscript out of range" (lists, grids)
inline constexpr int kTextReadOnly = 383;                // Text of a drop-down list not in its list
inline constexpr int kInvalidPortNumber = 8002;          // the port cannot be opened
inline constexpr int kPortAlreadyOpen = 8005;
inline constexpr int kPortNotOpen = 8018;        // operation valid only on an open port
inline constexpr int kIndexOutOfBounds = 35600;  // panel index
inline constexpr int kKeyNotUnique = 35602;      // panel key

}  // namespace forms::err
