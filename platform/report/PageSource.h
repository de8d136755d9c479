#pragma once

#include <utility>
#include <vector>

#include "platform/report/Page.h"

namespace levora::report {

// Pages as a viewer needs them: how many at once, each drawn only when asked
// for, so that showing one page of a long document draws that page alone.
class PageSource {
  public:
    virtual ~PageSource() = default;
    virtual int pageCount() const = 0;
    // index from 0, below pageCount().
    virtual Page page(int index) const = 0;

    // Every page, drawn in order: what print and export need.
    std::vector<Page> all() const {
        std::vector<Page> out;
        out.reserve(static_cast<std::size_t>(pageCount()));
        for (int i = 0; i < pageCount(); ++i) out.push_back(page(i));
        return out;
    }
};

// Pages already drawn.
class PageList : public PageSource {
  public:
    explicit PageList(std::vector<Page> pages = {}) : pages_(std::move(pages)) {}
    int pageCount() const override { return static_cast<int>(pages_.size()); }
    Page page(int index) const override { return pages_.at(static_cast<std::size_t>(index)); }
    const std::vector<Page>& pages() const { return pages_; }

  private:
    std::vector<Page> pages_;
};

}  // namespace levora::report
