/*
 * Holds a fixed table of tags and tasks and writes it, with quotes and a username, into the store.
 * Each table row becomes a TagModel through makeTag, and the rows are added in table order. The
 * open boxes of tags and quotes are needed beforehand, while the "user" box is opened here. The
 * dates only make sense against demoNow(), which the clock of the screenshots is set to.
 */
#include "demo_data.h"

#include <zorv/zorv.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "constants.h"
#include "features/boxes/boxes.h"

namespace zephron::shots {
namespace {

using namespace std::chrono;

struct DemoTask {
    const char* title;
    // Written as a full local date and time. Against 2024-05-13 14:30, "2024-05-13 10:15" has
    // passed and "2024-05-13 18:00" is still to come today.
    const char* deadline;  // "none" or relative to demoNow()
    const char* description;
    bool isDone;
};

struct DemoTag {
    const char* name;
    // An index into alienloadbar that is not checked, so it must stay below that array's size.
    std::size_t alien;  // position in alienloadbar
    std::vector<DemoTask> tasks;
};

const std::vector<DemoTag>& demoTags() {
    // The order matters: other pictures fetch tags by position, 0 for the repairs and 2 for the
    // groceries. The finished shares matter too, as the progress sheet looks for tags with none,
    // two thirds and all of their tasks done.
    static const std::vector<DemoTag> tags = {
        {"Omnitrix repairs",
         0,
         {{"Recalibrate the dial", "2024-05-13 18:00", "It keeps slipping a click", false},
          {"Order spare bezel dots", "2024-05-12 09:00", "none", false},
          {"Polish the face", "none", "none", true}}},
        {"Plumber training",
         3,
         {{"Morning run", "2024-05-13 10:15", "5 km along the river", false},
          {"Read the field manual", "2024-05-20 12:00", "Chapters 4 to 6", false},
          {"Sign up for the course", "none", "none", true}}},
        {"Groceries",
         6,
         {{"Chili fries", "2024-05-13 19:30", "none", false},
          {"Smoothies", "none", "The blue kind", false}}},
        {"Garage", 9, {}},
        {"A tag with a name long enough to be cut with an ellipsis at the end of its row",
         5,
         {{"Sort the boxes", "2024-05-14 09:00", "none", false}}},
        {"Spring cleaning",
         2,
         {{"Windows", "none", "none", true},
          {"Attic", "none", "none", true},
          {"Cellar", "2024-05-18 10:00", "The one with the spiders", false}}},
        {"Tax return",
         7,
         {{"Collect receipts", "none", "none", true}, {"File the forms", "none", "none", true}}},
    };
    return tags;
}

std::shared_ptr<TagModel> makeTag(const DemoTag& demo) {
    std::vector<std::shared_ptr<TaskModel>> tasks;
    // The model takes the number of unfinished tasks as a separate value, so it is counted here to
    // agree with the list. "Omnitrix repairs" has three tasks, one of them done, which gives 2.
    std::int64_t pending = 0;
    for (const DemoTask& task : demo.tasks) {
        tasks.push_back(std::make_shared<TaskModel>(task.title, task.deadline, task.description,
                                                    "2024-05-10 08:12:45.123", task.isDone));
        if (!task.isDone) ++pending;
    }
    // One prefix names both pictures of the tag, the glowing one and the border.
    const std::string prefix(alienloadbar[demo.alien]);
    return std::make_shared<TagModel>(std::move(tasks), prefix + "_glow.png",
                                      prefix + "_border.png", "2024-05-01 09:00:00.000", demo.name,
                                      pending);
}

}  // namespace

LocalDateTime demoNow() {
    return LocalDateTime{local_days{year{2024} / May / 13}} + hours{14} + minutes{30};
}

zorv::Future<void> writeDemoData() {
    auto tags = Boxes::getTags();
    for (const DemoTag& tag : demoTags()) tags.add(makeTag(tag));
    auto quotes = Boxes::getQuotes();
    quotes.add(std::make_shared<QuotesModel>("It's hero time.", "assets/alien4.png",
                                             "2024-05-02 10:00:00.000"));
    quotes.add(std::make_shared<QuotesModel>("Small steps still move the dial.",
                                             "assets/alien17.png", "2024-05-03 11:30:00.000"));
    // Long on purpose, to show how the card cuts a text that does not fit.
    quotes.add(std::make_shared<QuotesModel>(
        "A long quote keeps going well past the width of its card, line after line, so that the "
        "card has to cut it somewhere; the words that do not fit end with an ellipsis instead of "
        "running out of the card's border at the bottom.",
        "assets/alien28.png", "2024-05-04 16:45:00.000"));
    // The steps are chained: the name is put once the box is open, and the flush starts after the
    // put, so the returned future covers the writing too.
    return zorv::Zorv()
        .openBox<zorv::Value>("user")
        .then([](zorv::Box<zorv::Value> user) { return user.put("name", "Ben"); })
        .then([] { return zorv::Zorv().flush(); });
}

}  // namespace zephron::shots
