// The loopback set-up of the monitor client tests: a fake daemon, a fake
// portmapper that names its port, a fresh request table and counter.
#ifndef TESTS_GLOSSEL_FAM_FAM_FIXTURE_HPP
#define TESTS_GLOSSEL_FAM_FAM_FIXTURE_HPP

#include <gtest/gtest.h>

#include <memory>

#include "fake_daemon.hpp"
#include "glossel/fam/fam.h"
#include "glossel/fam/request_table.hpp"
#include "platform/rpc/rpc.hpp"
#include "tests/platform/rpc/fake_portmapper.hpp"

namespace fam_test {

constexpr std::uint32_t kMonitorProgram = 391002;

class FamLoopback : public ::testing::Test {
protected:
  void SetUp() override {
    portmapper_ = std::make_unique<rpc_test::FakePortmapper>(kMonitorProgram, daemon_.port());
    platform_rpc::setPortmapperPort(portmapper_->udpPort());
    glossel_fam::discardRequestTable();
    glossel_fam::resetRequestNumbers();
  }
  void TearDown() override {
    if (fc_.client != nullptr) FAMClose(&fc_);
    platform_rpc::setPortmapperPort(0);
  }
  // FAMOpen (or FAMOpen2 with a name) and the daemon's accept.
  void open(const char *appName = nullptr) {
    ASSERT_EQ(appName ? FAMOpen2(&fc_, appName) : FAMOpen(&fc_), 0);
    ASSERT_GE(fc_.fd, 0);
    ASSERT_TRUE(daemon_.accept());
  }

  FakeDaemon daemon_;
  std::unique_ptr<rpc_test::FakePortmapper> portmapper_;
  FAMConnection fc_ = {-1, nullptr};
};

}  // namespace fam_test

#endif
