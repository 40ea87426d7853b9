#include "features/quotes/data/models/quotes_model_g.h"

#include "records/record_fields.h"

namespace zephron {

std::shared_ptr<QuotesModel> QuotesModelAdapter::read(zorv::BinaryReader& reader) {
    RecordFields fields = RecordFields::read(reader);
    return std::make_shared<QuotesModel>(fields.takeText(0), fields.takeText(1),
                                         fields.takeText(2));
}

void QuotesModelAdapter::write(zorv::BinaryWriter& writer, const QuotesModel& quote) {
    writer.writeByte(3);
    writer.writeByte(0);
    writer.write(quote.quoteText);
    writer.writeByte(1);
    writer.write(quote.image);
    writer.writeByte(2);
    writer.write(quote.editedAt);
}

}  // namespace zephron
