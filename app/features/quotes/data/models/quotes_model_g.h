#pragma once
// Writes and reads `QuotesModel` records: quoteText (0), image (1), editedAt (2), then, once the
// quote has an identifier, uid (3, text) and modifiedAt (4, milliseconds since 1970 UTC).

#include <zorv/type_adapter.h>

#include <memory>

#include "features/quotes/data/models/quotes_model.h"

namespace zephron {

class QuotesModelAdapter final : public zorv::TypeAdapter<QuotesModel> {
  public:
    explicit QuotesModelAdapter(int typeId = 0) : typeId_(typeId) {}

    int typeId() const override { return typeId_; }
    std::shared_ptr<QuotesModel> read(zorv::BinaryReader& reader) override;
    void write(zorv::BinaryWriter& writer, const QuotesModel& quote) override;

  private:
    int typeId_;
};

}  // namespace zephron
