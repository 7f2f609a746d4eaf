#include "fetch/download.h"

#include <utility>

namespace kp {

bool Download::start(Job job)
{
    return BackgroundJob::start(std::move(job), [this](const FetchOutcome& outcome) {
        if (!cancelRequested())
            emit finished(outcome);
    });
}

} // namespace kp
