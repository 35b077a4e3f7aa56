#pragma once

// Which product the host is and how it sets up GPU encoding: one record for the whole process, set by the host at
// start-up, before it creates the handler, and read everywhere else. The ripper modes can only be switched on.
class ConvertTaskProductInfo
{
public:
    static ConvertTaskProductInfo *instance();

    ConvertTaskProductInfo() = default;

    bool isDVDRipper() const { return m_dvdRipper; }
    void setDVDRipper() { m_dvdRipper = true; }
    bool isBDRipper() const { return m_bdRipper; }
    void setBDRipper() { m_bdRipper = true; }
    // The video converter is the product that is neither ripper.
    bool isVideoConverter() const { return !m_dvdRipper && !m_bdRipper; }

    // Without effects the task list has no effect column.
    bool supportEffect() const { return m_supportEffect; }
    void setSupportEffect(bool supported) { m_supportEffect = supported; }

    // Which GPU encoder the converter's command line takes when GPU acceleration is in use.
    int GPUAcceleratorType() const { return m_gpuAcceleratorType; }
    void setGPUAcceleratorType(int type) { m_gpuAcceleratorType = type; }
    bool useGPUAccelerator() const { return m_useGpuAccelerator; }
    void setUseGPUAccelerator(bool use) { m_useGpuAccelerator = use; }

private:
    bool m_dvdRipper = false;
    bool m_supportEffect = true;
    bool m_bdRipper = false;
    int m_gpuAcceleratorType = 0;
    bool m_useGpuAccelerator = false;
};
