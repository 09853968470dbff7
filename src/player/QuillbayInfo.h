#pragma once
// The linked Quillbay web-novel account.
#include <string>

struct QuillbayInfo {
    std::string user_nick;
    std::string user_id;
    std::string user_badge;
    std::string user_no;
    std::string user_connectkey;  // identifies the link in the platform's addresses
};
