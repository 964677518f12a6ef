#include "protocol/project_record.h"

namespace tx {

bool PrivacyModeOn(const ProjectSettings& settings) {
    return settings.managerOverride == 0 && settings.privacy == 1;
}

}  // namespace tx
