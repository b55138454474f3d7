// The fake object server on port 5135: answers the principal lookup from a
// table of user ids and hands every other request to the test's script.
#ifndef TESTS_VASKOR_TRANSPORT_OBJECT_SERVER_HPP
#define TESTS_VASKOR_TRANSPORT_OBJECT_SERVER_HPP

#include <map>
#include <string>

#include "net.hpp"
#include "wire.hpp"

namespace net {

struct ObjectServer {
  Peer peer;
  // uid -> principal object id; users not listed have none.
  std::map<long, std::string> principals;
  // Answers to anything but the lookup (empty: silence).
  std::function<std::vector<wire::Bytes>(const Got &)> other;
  std::vector<long> lookedUp;

  explicit ObjectServer(FakeClock *c) : peer(5135, c) {
    peer.script = [this](const Got &g) { return answer(g); };
  }

  // The id the lookup's Search stands in for a principal: 50.0.0.<uid>.
  static std::string stub(long uid) { return "50.0.0." + std::to_string(uid & 0xffff); }

  std::vector<wire::Bytes> answer(const Got &g) {
    const wire::Bytes &m = g.message;
    wire::Bytes lookupFilter = wire::cat({{0x18}, wire::aid("59.110.2"), {1}});
    if (g.header.tag == 0x21 && wire::contains(m, wire::oid("59.110.0.0"))) {
      // The uid: the integer after the filter's attribute id.
      long uid = -1;
      for (size_t i = 0; i + lookupFilter.size() + 2 <= m.size(); ++i)
        if (std::equal(lookupFilter.begin(), lookupFilter.end(), m.begin() + i)) {
          size_t at = i + lookupFilter.size();
          uint32_t v;
          if (wire::read_uint(m, at, 0x03, v)) uid = static_cast<int32_t>(v);
        }
      lookedUp.push_back(uid);
      auto p = principals.find(uid);
      wire::Bytes found = p == principals.end() ? wire::list({}) : wire::list({wire::oid(stub(uid))});
      return {wire::cat({wire::header(0x29, 0, g.header.tid), wire::list({}), found})};
    }
    if (g.header.tag == 0x1f)
      for (auto &p : principals)
        if (wire::contains(m, wire::cat({wire::oid(stub(p.first)), wire::list({})})))
          return {wire::cat({wire::header(0x27, 0, g.header.tid), wire::list({}),
                             wire::list({wire::oid(p.second)})})};
    return other ? other(g) : std::vector<wire::Bytes>{};
  }

  // Requests other than the lookup's.
  std::vector<Got> requests() const {
    std::vector<Got> out;
    for (const Got &g : peer.got) {
      bool lookup = g.header.tag == 0x21 && wire::contains(g.message, wire::oid("59.110.0.0"));
      for (auto &p : principals)
        if (g.header.tag == 0x1f && wire::contains(g.message, wire::oid(stub(p.first))))
          lookup = true;
      if (!lookup) out.push_back(g);
    }
    return out;
  }
};

}  // namespace net

#endif
