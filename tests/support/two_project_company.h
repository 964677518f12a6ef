#pragma once

// A small company in the development service's seed format, for tests that log in as its user.

#include <string>

namespace tx::test {

inline constexpr const char* kTwoProjectUser = "alice@example.com";
inline constexpr const char* kTwoProjectPassword = "s3cret";

// User 12 with two projects: "Web Site" (34: "Design", "Fix login bug"; tasks may be added)
// and "Support" (35: "Tickets"); no screenshot prompt, any client clock accepted.
inline const std::string kTwoProjectSeed = R"([service]
mytime_tolerance = -1

[options]
screen_prompt_flag = 0
cachetime = 300

[user]
id = 12
name = alice@example.com
password = s3cret
auth_method = token
projects = 34, 35

[project]
id = 34
name = Web Site
description = Main site
canaddtask = 1

[project]
id = 35
name = Support
description = Customer tickets

[task]
id = 5
project = 34
name = Design
always_active = no

[task]
id = 7
project = 34
name = Fix login bug
always_active = no

[task]
id = 6
project = 35
name = Tickets
always_active = no
)";

}  // namespace tx::test
