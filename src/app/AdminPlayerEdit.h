#pragma once
// Operator changes to one player's stored records, for live operations and support: grants of gold,
// gems, fuel, tank pieces and tanks, and the player level. The records are read and written in the
// encodings the game itself stores, so the player's next start shows the change.
#include <iosfwd>
#include <string>
#include <vector>

class BackendAdmin;
struct CommandLine;

class AdminPlayerEdit {
public:
    // "grant" or "set" for the player named by `who` (a nickname, else the account id). 0 with the
    // changes printed; 2 for an unknown player, a bad number or a result below zero (nothing is
    // written then); 1 when the stored records cannot be read.
    static int Run(BackendAdmin& admin, const std::string& verb, const std::string& who, const CommandLine& cl,
                   std::ostream& out, std::ostream& err);
    static std::vector<std::string> ValuedOptions();
};
