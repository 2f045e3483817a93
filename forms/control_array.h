#pragma once
// A control array: elements of one type sharing a name, told apart by their Index. Indexes
// need not be contiguous. Elements come from the layout file (the loader loads them) or from
// Load(i) in code. Event handlers bound with bind() receive the index first and apply to
// elements loaded later too.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "forms/control.h"
#include "forms/errors.h"
#include "forms/form.h"

namespace forms {

class ControlArrayBase {
  public:
    ControlArrayBase(Form& form, std::string name) : form_(form), name_(std::move(name)) {
        form_.register_array(*this);
    }
    virtual ~ControlArrayBase() { form_.unregister_array(*this); }
    ControlArrayBase(const ControlArrayBase&) = delete;
    ControlArrayBase& operator=(const ControlArrayBase&) = delete;

    const std::string& Name() const { return name_; }
    virtual const char* ElementTypeName() const = 0;
    virtual Control* element(int index) const = 0;  // nullptr when absent
    virtual Control& load_element(int index) = 0;   // error 360 when present
    virtual std::vector<int> indexes() const = 0;

  protected:
    Form& form_;
    std::string name_;
};

template <class T>
class ControlArray : public ControlArrayBase {
    static_assert(std::is_base_of_v<Control, T>);

  public:
    ControlArray(Form& form, std::string name) : ControlArrayBase(form, std::move(name)) {}
    ~ControlArray() override {
        // Elements unregister from the form as they go.
        items_.clear();
    }

    // Element `index`; error 340 when it does not exist.
    T& operator[](int index) const {
        auto it = items_.find(index);
        if (it == items_.end()) vb::raise(err::kControlArrayElementMissing);
        return *it->second;
    }
    bool exists(int index) const { return items_.count(index) != 0; }
    int Count() const { return static_cast<int>(items_.size()); }
    // Bounds of the loaded indexes; error 340 on an empty array.
    int LBound() const {
        if (items_.empty()) vb::raise(err::kControlArrayElementMissing);
        return items_.begin()->first;
    }
    int UBound() const {
        if (items_.empty()) vb::raise(err::kControlArrayElementMissing);
        return items_.rbegin()->first;
    }

    // New element `index` (0..32767) with default properties and the bound handlers.
    // Error 360 when it exists, 340 for a negative or too large index.
    T& Load(int index) {
        if (index < 0 || index > 32767) vb::raise(err::kControlArrayElementMissing);
        if (exists(index)) vb::raise(err::kObjectAlreadyLoaded);
        auto item = std::make_unique<T>(form_, name_, index);
        T& ref = *item;
        items_.emplace(index, std::move(item));
        for (const auto& binder : binders_) binder(ref);
        return ref;
    }
    // Removes element `index`; error 340 when it does not exist.
    void Unload(int index) {
        auto it = items_.find(index);
        if (it == items_.end()) vb::raise(err::kControlArrayElementMissing);
        items_.erase(it);
    }

    // Binds an event of every element (present and future) to handler(index, args...).
    template <class C, class... Args, class Handler>
    void bind(Event<Args...> C::*event, Handler handler) {
        static_assert(std::is_base_of_v<C, T>);
        binders_.push_back([event, handler](T& element) {
            const int index = element.Index();
            (element.*event) = [handler, index](Args... args) {
                handler(index, std::forward<Args>(args)...);
            };
        });
        for (auto& [i, item] : items_) binders_.back()(*item);
    }

    // Iteration in index order: for (auto& [index, element] : array.elements()).
    const std::map<int, std::unique_ptr<T>>& elements() const { return items_; }

    const char* ElementTypeName() const override { return T::kTypeName; }
    Control* element(int index) const override {
        auto it = items_.find(index);
        return it == items_.end() ? nullptr : it->second.get();
    }
    Control& load_element(int index) override { return Load(index); }
    std::vector<int> indexes() const override {
        std::vector<int> out;
        for (const auto& [i, item] : items_) out.push_back(i);
        return out;
    }

  private:
    std::map<int, std::unique_ptr<T>> items_;
    std::vector<std::function<void(T&)>> binders_;
};

}  // namespace forms
