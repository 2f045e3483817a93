#pragma once
// Numbers of the run-time errors of picture loading (vb::RuntimeError carries the number).

namespace zsync::err {

inline constexpr int kResourceNotFound = 326;  // no resource with that type and id
inline constexpr int kInvalidPicture = 481;    // the bytes hold no picture that can be shown

}  // namespace zsync::err
