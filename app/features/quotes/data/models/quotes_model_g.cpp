/*
 * Converts a quote to and from numbered fields; the numbers in read() and write() must stay the
 * same, or stored quotes would be read into the wrong members.
 */
#include "features/quotes/data/models/quotes_model_g.h"

#include "records/record_fields.h"

namespace zephron {

std::shared_ptr<QuotesModel> QuotesModelAdapter::read(zorv::BinaryReader& reader) {
    RecordFields fields = RecordFields::read(reader);
    auto quote =
        std::make_shared<QuotesModel>(fields.takeText(0), fields.takeText(1), fields.takeText(2));
    quote->uid = fields.takeIdentifier(3);
    quote->modifiedAt = fields.changeTime(4);
    return quote;
}

void QuotesModelAdapter::write(zorv::BinaryWriter& writer, const QuotesModel& quote) {
    // The leading byte counts the fields that follow: the three texts plus however many identity
    // fields this quote has.
    writer.writeByte(3 + identityFieldCount(quote.uid, quote.modifiedAt));
    writeTextField(writer, 0, quote.quoteText);
    writeTextField(writer, 1, quote.image);
    writeTextField(writer, 2, quote.editedAt);
    writeIdentityFields(writer, 3, quote.uid, quote.modifiedAt);
}

}  // namespace zephron
