#pragma once
// An image: shows a picture (an image id or path), stretched to its size or at natural size.

#include "forms/control.h"

namespace forms {

class Image : public Control {
  public:
    static constexpr const char* kTypeName = "Image";
    Image(Form& form, std::string name, int index = -1) : Control(form, std::move(name), index) {}
    const char* TypeName() const override { return kTypeName; }

    const std::string& Picture() const { return picture_; }
    void set_Picture(const std::string& p) { assign(picture_, p, Prop::Picture); }
    bool Stretch() const { return stretch_; }
    void set_Stretch(bool v) { assign(stretch_, v, Prop::Stretch); }

    LoadResult load_property(const LayoutProperty& p) override {
        std::string s;
        bool b = false;
        if (p.index == -1 && p.key == "Picture") {
            if (!p.text(s)) return LoadResult::BadValue;
            set_Picture(s);
            return LoadResult::Applied;
        }
        if (p.index == -1 && p.key == "Stretch") {
            if (!p.boolean(b)) return LoadResult::BadValue;
            set_Stretch(b);
            return LoadResult::Applied;
        }
        return Control::load_property(p);
    }

  protected:
    bool can_take_focus() const override { return false; }

  private:
    std::string picture_;
    bool stretch_ = false;
};

}  // namespace forms
