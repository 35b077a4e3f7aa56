#pragma once

#include <QStringList>
#include <QThread>

// The place for a test of the GPU encoders on the display cards. It holds test material and starts a thread that
// ends at once: this system finds a missing GPU encoder when a run fails with it, and retries without.
class GPUAcceleratorDetector : public QThread
{
    Q_OBJECT

public:
    explicit GPUAcceleratorDetector(QObject *parent = nullptr);
    ~GPUAcceleratorDetector() override;

    void setTestMaterial(const QStringList &material) { m_testMaterial = material; }
    QStringList testMaterial() const { return m_testMaterial; }
    // Starts the thread at the priority of the thread that calls.
    void startTest();

signals:
    void detectGPUACceleratorFinished(int gpustate, int err);
    void displayCardInfo(QStringList dispalyCardlist);

protected:
    void run() override {}

private:
    QStringList m_testMaterial;
};
