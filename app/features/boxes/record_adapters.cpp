/*
 * Fills a type registry with the record adapters, either one handed in by the caller or a shared
 * one built here. Both go through the same registration, so they hold the same adapters for the
 * records.
 */
#include "features/boxes/record_adapters.h"

#include <zorv/format.h>

#include <memory>

#include "features/quotes/data/models/quotes_model_g.h"
#include "features/tags/data/models/tags_model_g.h"
#include "features/tags/data/models/task_model_g.h"

namespace zephron {
namespace {

template <class Record, class Adapter>
void registerOnce(zorv::TypeRegistryImpl& registry, int typeId) {
    // The lookup takes the shifted id and the adapter the plain one: the tags' 2 is looked up as
    // kFirstUserTypeId + 2.
    if (registry.findAdapterForTypeId(zorv::format::kFirstUserTypeId + typeId)) return;
    registry.registerAdapter<Record>(std::make_shared<Adapter>(typeId));
}

}  // namespace

void registerRecordAdapters(zorv::TypeRegistryImpl& registry) {
    registerOnce<QuotesModel, QuotesModelAdapter>(registry, kQuotesModelTypeId);
    registerOnce<TagModel, TagModelAdapter>(registry, kTagModelTypeId);
    registerOnce<TaskModel, TaskModelAdapter>(registry, kTaskModelTypeId);
}

const zorv::TypeRegistryImpl& recordReadingRegistry() {
    static const zorv::TypeRegistryImpl registry = [] {
        zorv::TypeRegistryImpl made;
        registerRecordAdapters(made);
        return made;
    }();
    return registry;
}

}  // namespace zephron
