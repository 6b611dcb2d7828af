#pragma once
// Customer search and creation, for the loyalty points and customer pages
// of checkout and the customer on the cart. Never throws: the HTTP client's
// errors come back as ServerFailure, everything else as a LocalFailures.
#include <QtCore/QString>

#include <optional>

#include "core/errors/failures.h"
#include "features/orders/data/models/customer_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

class CustomerRepo {
 public:
  virtual ~CustomerRepo() = default;
  virtual QCoro::Task<Result<CustomerModel>> getCustomerDataByPhone(QString phone) = 0;
  virtual QCoro::Task<Result<CustomerModel>> getCustomerDataByName(QString name) = 0;
  virtual QCoro::Task<Result<Customer>> createCustomer(QString countryCode, std::optional<QString> email, QString name,
                                                       QString phone) = 0;
};

class CustomerRepoImpl final : public CustomerRepo {
 public:
  // `http` outlives the repository.
  explicit CustomerRepoImpl(HttpHelper& http) : http_(http) {}
  QCoro::Task<Result<CustomerModel>> getCustomerDataByPhone(QString phone) override;
  QCoro::Task<Result<CustomerModel>> getCustomerDataByName(QString name) override;
  QCoro::Task<Result<Customer>> createCustomer(QString countryCode, std::optional<QString> email, QString name,
                                               QString phone) override;

 private:
  HttpHelper& http_;
};

}  // namespace vel
